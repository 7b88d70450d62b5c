N:tab	here "quoted" back\slash
W:20:0
M:6
X: LL LH RL RH
F:
H:10:
