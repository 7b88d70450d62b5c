N:Overfull
W:50:0
M:4
X: LL LH RL RH
F:
H:10:
E:00: (AC/20) RT20 RA20
E:01: (Medium Laser) HD09
E:02: @(AC/20) CT120
