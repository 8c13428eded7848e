# Static collision of one play field, turned into "Resources/Layers Collisions/level7_layer1.txt"
# by the resource generator. One shape per line ("#" starts a comment):
#   segment x1 y1 x2 y2 z id
#   circle  x  y  r  z id
# z is the collision level the shape lies in, id its user id (0 ground and
# walls, 1 the ceiling, 25 deadly ground).
#
# The first level, "firstlevel". Every shape lies in collision level 0, which
# the archer, her arrows and the gold bars collide with. Heights follow the
# art: a grass tile (50 by 50) shows its grass band 21 above its centre, a
# platform tile (72 by 40) its top 19 above its centre.

# The ground strip: one stretch per row of tiles at one height, joined by
# short ramps between the centres of neighbouring tiles of two rows. No
# ground between x 5616 and 6443: the gap.
segment 1 75 367 75 0 0
segment 367 75 417 76 0 0
segment 417 76 1149 76 0 0
segment 1149 76 1197 75 0 0
segment 1197 75 1538 75 0 0
segment 1538 75 1588 76 0 0
segment 1588 76 2709 76 0 0
segment 2709 76 2759 77 0 0
segment 2759 77 3491 77 0 0
segment 3491 77 3539 76 0 0
segment 3539 76 3880 76 0 0
segment 3880 76 3930 77 0 0
segment 3930 77 5052 77 0 0
segment 5052 77 5102 78 0 0
segment 5102 78 5616 78 0 0
segment 6443 78 7394 78 0 0
segment 7394 78 7444 79 0 0
segment 7444 79 8176 79 0 0
segment 8176 79 8224 78 0 0
segment 8224 78 8565 78 0 0
segment 8565 78 8615 79 0 0
segment 8615 79 9736 79 0 0
segment 9736 79 9786 80 0 0
segment 9786 80 10348 80 0 0

# Platform tops, one per ledge of touching tiles, left to right; two ledges
# that touch at nearly one height are joined by a ramp between tile centres.
segment 996 186 1141 186 0 0  # 2 at y 167
segment 1202 240 1494 240 0 0  # 4 at y 221
segment 1561 319 1706 319 0 0  # 2 at y 300
segment 1784 408 1929 408 0 0  # 2 at y 389
segment 2015 495 2160 495 0 0  # 2 at y 476
segment 2190 286 2262 286 0 0  # 1 at y 267
segment 2250 571 2395 571 0 0  # 2 at y 552
segment 2318 188 2390 188 0 0  # 1 at y 169
segment 2318 381 2463 381 0 0  # 2 at y 362
segment 2503 495 2648 495 0 0  # 2 at y 476
segment 2750 173 2822 173 0 0  # 1 at y 154
segment 2879 239 3128 239 0 0  # 4 at y 220
segment 3128 239 3199 241 0 0
segment 3199 241 3448 241 0 0  # 4 at y 222
segment 4559 181 4702 181 0 0  # 2 at y 162
segment 4779 226 4993 226 0 0  # 3 at y 207
segment 5088 320 5302 320 0 0  # 3 at y 301
segment 5403 403 5617 403 0 0  # 3 at y 384
segment 5745 465 5817 465 0 0  # 1 at y 446
segment 5925 465 5997 465 0 0  # 1 at y 446
segment 6100 465 6172 465 0 0  # 1 at y 446
segment 6286 465 6358 465 0 0  # 1 at y 446
segment 6425 388 6639 388 0 0  # 3 at y 369
segment 6702 290 7130 290 0 0  # 6 at y 271
segment 7165 168 7237 168 0 0  # 1 at y 149
segment 7319 219 7464 219 0 0  # 2 at y 200
segment 7944 225 8089 225 0 0  # 2 at y 206
segment 8150 165 8222 165 0 0  # 1 at y 146
segment 8194 315 8339 315 0 0  # 2 at y 296
segment 8430 392 8575 392 0 0  # 2 at y 373
segment 8624 176 8696 176 0 0  # 1 at y 157
segment 8656 469 8801 469 0 0  # 2 at y 450
segment 8889 533 9178 533 0 0  # 4 at y 514
segment 9248 433 9320 433 0 0  # 1 at y 414
segment 9390 342 9462 342 0 0  # 1 at y 323
segment 9395 181 9467 181 0 0  # 1 at y 162
segment 9530 244 9602 244 0 0  # 1 at y 225

# Walls at both ends of the strip, high above anything a jump or a shot reaches.
# A segment is solid on the left of its direction, as floors running left to
# right are solid on top: the left wall runs down and the right wall up, so
# that both face the play field.
segment 1 2400 1 75 0 0
segment 10348 80 10348 2400 0 0
# The walls are ground to her as the floors are (user id 0): pressed against
# one, she lands on it at every touch and jumps again, and so climbs it. The
# ceiling joins them and faces down, so that a climb ends under it; user id 1
# stops her without counting as ground. It lies at the top of the camera's
# highest view (y 1780 + 384), where she is still seen, and inside the
# level's collision grid, which ends at y 2284: a shape wholly above that is
# entered in no cell and holds nothing.
segment 10348 2164 1 2164 0 1

# Deadly ground under the whole strip: a fall into the gap ends a life, and
# arrows and dropped gold that fall in stop there.
segment 1 -150 10348 -150 0 25

# Holders: the two gold bars rest 2 below their lowest edge, on a shelf as
# wide as the holder's crate, so that an arrow can knock them off.
segment 4229 401 4289 401 0 0  # gold at (4259, 415)
segment 6768 619 6828 619 0 0  # gold at (6798, 633)

# The parked gold bar that enemies' drops are copied from, left of the strip.
# Nothing may lie under the parked arrow (x -45): any touch destroys it.
segment -345 191 -297 191 0 0  # gold at (-321, 205)
