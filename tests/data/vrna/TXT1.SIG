A 1
B 2 3v
C 4
