#pragma once
// Registers the field's templates in the resource table:
//   "Box"               one cube (a fixed cube of a saved grid)
//   "Figures/<name>"    every figure of every level's figure set
//   "<bomb name>"       the bomb of every skin set (its look: BombLook), also as "Figures/<bomb
//   name>" (a saved game
//                       makes its falling piece from "Figures/"), "<shop model name>" its shop
//                       model
//   "Setka"             a floor tile;  "Shadow" a landing-shadow mark;  "TextX" a floating text
//   "BlockUpKiller"     the carrier of a cube lifted by the magnet;  "ExplosionEffect" a
//                       bomb's blast (ExplosionFlash)
// Loads the authored data first if that has not happened (logging what is wrong with it).

namespace game {

void RegisterCoreResources();

}  // namespace game
