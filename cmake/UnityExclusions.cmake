# Units that must compile alone in the batched test build, one per line with
# a comment saying why. A unit whose file-local name clashes with another
# unit's does not belong here: give the name a prefix of its own instead.
set(QRX_UNITY_EXCLUSIONS
)
