N:Heavy
W:20
H:30:
