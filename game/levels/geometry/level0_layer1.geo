# Static collision of one play field, turned into "Resources/Layers Collisions/level0_layer1.txt"
# by the resource generator. One shape per line ("#" starts a comment):
#   segment x1 y1 x2 y2 z id
#   circle  x  y  r  z id
# z is the collision level the shape lies in, id its user id (0 ground and
# walls, 2 the triggered platforms' marks, 25 deadly ground).
