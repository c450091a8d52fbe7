#pragma once

#include "samples/parts/Design.h"

// The part library. Widths run along x and depths along z, in studs; heights are in plates. Slopes fall to the front.
// The ids of the basic parts read FFWWDD: family, width, depth.

namespace QudaPlatform::Samples {

Element Brick(int width, int depth);
Element Plate(int width, int depth);
Element Tile(int width, int depth);
/// With a picture on its front, and on the top of the tile.
Element PrintedBrick(int width, int depth, Print picture);
Element PrintedTile(int width, int depth, Print picture);
/// A tile whose ribs are a normal map.
Element Grille();
/// A brick whose lower half has the accent colour.
Element TwoToneBrick(int width, int depth);
/// Twice the size in every direction, for the smallest hands.
Element LargeBrick(int width, int depth);

/// Its back row has studs.
Element Slope(int width, int depth = 2);
/// Two deep and six plates high.
Element SteepSlope(int width);
/// Stands on its back row, and has studs on both.
Element Overhang(int width);
/// The top of a roof: two deep, without studs.
Element Ridge(int width);
/// One deep, two plates high, without studs.
Element Wedge(int width);
/// Two deep, two plates high, without studs.
Element Bow(int width);
/// Stands on its two ends.
Element Arch(int width);

Element RoundBrick(int diameter);
Element RoundPlate(int diameter);
Element RoundTile(int diameter);
/// Three, six or nine plates high for a diameter of one, two or four; its one stud is in the middle.
Element Cone(int diameter);
/// One plate higher than it is studs wide; its one stud is in the middle.
Element Dome(int diameter);
/// A quarter of a round wall of radius three, bulging to the front right, with a stud at each end.
Element RoundWall();

/// Two wide and six plates high; the accent colour is the pane's.
Element Window();
/// Four wide and twelve plates high; the accent colour is the leaf's.
Element Door();
/// Four wide and three plates high, without studs.
Element Fence();
Element Flower();
/// A cone of leaves, four plates high, that stacks on its middle stud.
Element FirTier(int diameter);
/// A pole on one stud, with a peg for a flag.
Element Mast();
Element FoilFlag(Print picture);
Element Ball();
/// Two by two and four plates high; in its other shape the lid stands open.
Element Chest();

/// Two wide and four deep, with a peg for a wheel at the front and at the back.
Element AxlePlate();
/// A hub of the main colour with its tyre.
Element Wheel();
/// On a plate two wide.
Element SteeringWheel();
/// Two wide, with a hole from front to back into which an axle or a pin clicks.
Element HoleBrick();
/// Sits with its middle in the hole, and takes a gear at the front and at the back.
Element Axle(int length);
Element ClickPin();
Element Gear();
/// Flexible, with a socket at each end.
Element Hose();
/// Two by four; lights up near a tag. Its upper half is clear.
Element LightBrick();
Element LightTag();

/// The toy figure, in the order of building. The legs stand on two studs.
Element FigureLegs();
/// Seats: the neck, the left hand, the right hand. The accent colours are the hands' and the buttons'.
Element FigureTorso();
Element FigureHead();
Element FigureCap();
/// Fits a hand, and has a stud on top.
Element Torch();

/// A sticker of that size in centimetres, lying in x and z with the top of its picture towards -z.
Element StickerOf(Vector2 size);

/// The number that a product's packing list, and the data about light bricks, know an element by.
std::string ItemNumberOf(const Element& element, Colour colour);

} // namespace QudaPlatform::Samples
