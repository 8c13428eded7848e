# Static collision of the final level's play field ("LastLevel"), turned into
# "Resources/Layers Collisions/level5_layer1.txt" by the resource generator.
# One shape per line ("#" starts a comment):
#   segment x1 y1 x2 y2 z id
#   circle  x  y  r  z id
#
# The terrain is the scrap the level draws: every scrap picture is a pile
# from 100 below its centre to 65 above it (its art's flat top edge), 100 to
# either side, and the shapes run along the outline of the piles it forms.
# A segment is solid on one side: going from its first point to its second,
# the free side lies to the left (tops run left to right, undersides right
# to left, left faces upward and right faces downward).
# User ids: 0 the tops the archer stands on; 1 walls and undersides, which
# stop her without counting as ground; 2 the faces that the touch platform
# carries her against (the platform lets go of her there); 25 deadly ground.
# Everything lies in collision level 0, which the archer, her arrows, the
# pickups and the dropped gold all collide with; deadly ground lies in level
# 25, which only the archer and her arrows see, so that dropped gold falls
# through it and leaves the level.

# The start: footing level with the travelators' belts (y 83), and the left
# end of the level.
segment -1 83 954 83 0 0
segment -1 1500 -1 -40 0 1

# The pit below the touch platform's ride (y 58): deadly ground along its
# bottom, then two heaps and the long low row, which the platform passes
# under. Their left faces are the ones the rider meets.
segment -1 -40 6106 -40 25 25
segment 6306 -40 6487 -40 25 25
segment 2083 -24 1583 -24 0 1
segment 1583 -24 1583 141 0 2
segment 1583 141 1657 141 0 0
segment 1657 141 1657 236 0 1
segment 1657 236 2007 236 0 0
segment 2007 236 2007 141 0 1
segment 2007 141 2083 141 0 0
segment 2083 141 2083 -24 0 1
segment 2859 -20 2359 -20 0 1
segment 2359 -20 2359 145 0 2
segment 2359 145 2433 145 0 0
segment 2433 145 2433 240 0 1
segment 2433 240 2783 240 0 0
segment 2783 240 2783 145 0 1
segment 2783 145 2859 145 0 0
segment 2859 145 2859 -20 0 1
segment 5341 -20 3331 -20 0 1
segment 3331 -20 3331 145 0 2
segment 3331 145 3405 145 0 0
segment 3405 145 3405 240 0 1
segment 3405 240 3700 240 0 0
segment 3700 240 3700 269 0 1
segment 3700 269 3900 269 0 0
segment 3900 269 3900 145 0 1
segment 3900 145 4759 145 0 0
segment 4759 145 4759 240 0 1
segment 4759 240 5054 240 0 0
segment 5054 240 5054 269 0 1
segment 5054 269 5254 269 0 0
segment 5254 269 5254 145 0 1
segment 5254 145 5341 145 0 0
segment 5341 145 5341 -20 0 1

# The two ledges over the pit (y 621), with their raised tiles.
segment 2088 456 1738 456 0 1
segment 1738 456 1738 621 0 1
segment 1738 621 1784 621 0 0
segment 1784 621 1784 691 0 1
segment 1784 691 1984 691 0 0
segment 1984 691 1984 621 0 1
segment 1984 621 2088 621 0 0
segment 2088 621 2088 456 0 1
segment 3926 456 2367 456 0 1
segment 2367 456 2367 621 0 1
segment 2367 621 2564 621 0 0
segment 2564 621 2564 693 0 1
segment 2564 693 2764 693 0 0
segment 2764 693 2764 621 0 1
segment 2764 621 3122 621 0 0
segment 3122 621 3122 693 0 1
segment 3122 693 3273 693 0 0
segment 3273 693 3273 719 0 1
segment 3273 719 3473 719 0 0
segment 3473 719 3473 621 0 1
segment 3473 621 3926 621 0 0
segment 3926 621 3926 456 0 1

# The shaft's foot (the touch platform's end, x 6454), the step below the
# shaft's lift, the teleport's ledge (y 348) and the column above it.
segment 6600 183 6100 183 0 1
segment 6100 183 6100 348 0 1
segment 6100 348 6400 348 0 0
segment 6306 -114 6106 -114 0 1
segment 6106 -114 6106 51 0 1
segment 6106 51 6306 51 0 0
segment 6306 51 6306 -114 0 1
segment 6400 348 6400 1003 0 1
segment 6875 -112 6487 -112 0 1
segment 6487 -112 6487 53 0 1
segment 6487 53 6714 53 0 0
segment 6750 1003 6600 1003 0 1
segment 6600 1003 6600 183 0 1
segment 6714 53 6714 131 0 1
segment 6714 131 6875 131 0 0

# The band between the two long rows: its floor (y 1168), roof (y 1872) and
# side walls; the lift at x 6481 rises through the roof's opening.
segment 6400 1003 673 1003 0 1
segment 6370 1872 873 1872 0 1
segment 873 1872 873 1168 0 1
segment 873 1168 6550 1168 0 0
segment 6550 1872 6545 1872 0 1
segment 6550 1168 6550 1872 0 1
segment 6713 1916 6750 1916 0 0
segment 6750 1916 6750 1003 0 1

# The upper floor (y 2037) with the checkpoint and the final boss's arena,
# the sides of the roof's opening, the top of the shaft (y 2234) and the
# outer wall, the level's right end. The opening is wider than the drawn gap
# (6449 to 6513), with its left corner cut away below, so that the lift
# (6427 to 6535) brings the archer up wherever she stands on it.
segment 673 1003 673 2037 0 1
segment 673 2037 6430 2037 0 0
segment 6430 2037 6430 1950 0 1
segment 6430 1950 6370 1872 0 1
segment 6545 1872 6545 2234 0 1
segment 6545 2234 6713 2234 0 0
segment 6713 2234 6713 1916 0 1
segment 6875 131 6875 2537 0 1
segment 6875 2537 7075 2537 0 0
segment 7075 2537 7075 135 0 1

# The painted wall at the arena's left end (x 2360): solid like the closing
# wall that shuts its right end.
segment 2287 2037 2287 3893 0 1
segment 2287 3893 2437 3893 0 0
segment 2437 3893 2437 2037 0 1

# Shelves under the two parked templates that fall (the coin and a red
# herb), left of the level; the arrow template falls freely at x -95.
segment -745 505 -695 505 0 0
segment -195 360 -117 360 0 0
