N:Scout
W:105:20.0
M:6
X: LL LH RL RH
F:
J:2  LL RL
H:10: LT RT RT RT RT RT
A:2.5: HD8 LA4 LT4 CT6 RT4 RA4 LL4 RL3 LR1 CR1 RR1
E:00: (Medium Laser) RA01
E:01: (Medium Laser) LA01
E:02: <(Small Laser) CT01
E:03: (SRM 4) LT01
E:04: @(SRM 4) LT025
