N:Käfer «»
W:20:0
M:6
X: LL LH RL RH
F:
H:10:
