# Static collision of one play field, turned into "Resources/Layers Collisions/level0_layer1.txt"
# by the resource generator. One shape per line ("#" starts a comment):
#   segment x1 y1 x2 y2 z id
#   circle  x  y  r  z id
# z is the collision level the shape lies in, id its user id (0 ground and
# walls, 1 the ceiling, 25 deadly ground).
#
# "level0": the play field runs from x 0, where the grass starts, to x 7097,
# where the travelators under the boss end (the camera shows up to 7500).
# Segments are one-sided: they face along their left normal, so floors run
# from left to right and are passed from below, as the archer jumps up
# through a tile to stand on it. Floors lie on the top edges of the
# pictures: grass tiles (50 by 50) at y + 25, platform tiles (72 by 40) at
# y + 20, turned tiles along their turned top edge. A row of tiles whose tops
# differ by a unit or two gets one level floor at its highest top: the
# archer stands without friction and would creep down the smallest slope.
# Moving platforms and travelators carry their own shapes; they get none here.
#
# Levels: the floors, walls and shelves lie in level 0, which every mover's
# collision set meets (archer, arrows, enemies, pickups). The deadly ground
# lies in level 25, which only the archer meets: a coin dropped into a pit
# falls on until its class removes it.
#
# The archer's body is a circle of radius 22 whose lowest point is 49 below
# her position; her jump rises 125 and carries her about 210 across at the
# same height (133 when she lands 116 higher). Every step of the road from
# the start to the portal stays inside that reach (tests/game/test_level0.cpp).

# --- The start: the grass row at the left end (the start (150, 150) stands over it).
segment 0 76 1490 76 0 0

# --- Steps up from the grass: tiles at y 135, 200, 285 and 389 ("sprite14" to "sprite17").
segment 251 155 323 155 0 0
segment 397 221 538 221 0 0
segment 605 306 817 306 0 0
segment 860 409 1138 409 0 0
# The shelf of seven tiles over the grass, the tile at y 372 and the row at y 448 on the left.
segment 884 221 1376 221 0 0
segment 426 392 498 392 0 0
segment 71 469 346 469 0 0
# The crate "sprite8" that holds the coin "gold1".
segment 655 714 681 714 0 0

# --- Over the first pit: the row of four tiles under the first moving platforms.
segment 1702 286 1984 286 0 0

# --- The upper left: the row under "enemy3", single tiles climbing to the row at y 1567.
segment 2118 1090 2399 1090 0 0
segment 2398 1389 2470 1389 0 0
segment 2593 1482 2665 1482 0 0
segment 2744 1587 2816 1587 0 0
segment 2924 1586 2996 1586 0 0
segment 3138 1586 3210 1586 0 0
# The long run at y 1311 to 1343, its three turned tiles sloping down to the right.
segment 2727 1363 2864.6 1363 0 0
segment 2864.6 1363 2933.8 1352.8 0 0
segment 2933.8 1352.8 3003.8 1342.3 0 0
segment 3003.8 1342.3 3072.7 1332 0 0
segment 3072.7 1332 3502 1332 0 0

# --- The totem's pair of tiles and the climb from the first checkpoint's tile (3836, 686).
segment 3556 597 3700 597 0 0
segment 3800 706 3872 706 0 0
segment 3627 820 3699 820 0 0
segment 3800 926 3872 926 0 0
segment 4020 926 4092 926 0 0
segment 4224 926 4296 926 0 0
segment 4400 1041 4472 1041 0 0
segment 4224 1157 4296 1157 0 0
segment 4020 1157 4092 1157 0 0
segment 3800 1157 3872 1157 0 0
segment 3627 1263 3699 1263 0 0
segment 3800 1377 3872 1377 0 0
segment 4020 1377 4092 1377 0 0
segment 4224 1377 4296 1377 0 0

# --- Past the travelators: the second totem's tiles, the tiles under the danger
# sign (where the second checkpoint puts the archer back) and the second
# checkpoint's row.
segment 5469 1196.9 5613 1196.9 0 0
segment 5655 744 5799 744 0 0
segment 5515 559 5942 559 0 0

# --- Walls at the level's ends, from the deadly ground to the top of the sky:
# where the grass row starts, and where the boss's row of travelators ends
# (its last four push towards this wall).
segment 0 3320 0 -120 0 0
segment 7097 -120 7097 3320 0 0
# The walls are ground to her as the floors are (user id 0): pressed against
# one, she lands on it at every touch and jumps again, and so climbs it. The
# ceiling joins them and faces down, so that a climb ends under it; user id 1
# stops her without counting as ground. It lies at the top of the camera's
# highest view (y 2200 + 384), where she is still seen.
segment 7097 2584 0 2584 0 1

# --- Deadly ground under every pit, below what the camera shows (its lowest view ends at y -64).
segment 0 -120 7097 -120 25 25

# --- The template strip left of x 0, closed off by the left wall. Shelves
# under the parked templates at their lowest shapes, so that those with
# gravity stay where they stand: the gold coin, the gold chunk and the red
# herb, the fireball and the aura sphere; and the top of the grass tile (-318, 213).
segment -170 376 -146 376 0 0
segment -344 374 -197 374 0 0
segment -530 211 -474 211 0 0
segment -700 206 -630 206 0 0
segment -343 238 -293 238 0 0
