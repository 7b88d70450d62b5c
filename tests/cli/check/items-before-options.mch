N:Early
W:40:0
M:5
X: LL LH RL RH
E:00: (Medium Laser) LA01
F: CLAN DSHS
H:10:
