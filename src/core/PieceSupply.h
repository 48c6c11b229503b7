#pragma once
// What the field asks of the falling-piece controller once the piece it holds is gone, landed in
// the well or exploded: forget it, and bring in the next one. The field owns the whole landing;
// through this interface it never depends on the controller of the fall, which depends on it.

namespace game {

class PieceSupply {
  public:
    virtual ~PieceSupply() = default;

    // The field has destroyed the piece: the controller's references to it go.
    virtual void ForgetPiece() = 0;
    // Makes the next piece from the held descriptor (which advances the preview), registers it
    // with the field and lets it fall to its waiting height.
    virtual void BringNextPiece() = 0;
};

}  // namespace game
