N:Lone Hand
W:20:0
M:6
X: LH *RH
X: *LH RL
F:
F: CLAN DSHS
J:1  LL
F: QUAD
H:10: LT RT
C: LT *CT
E:00: (Large Laser) LA02
