// Tests and benchmarks only: the painter's test garments with their pieces'
// worked rows filled in (those scenes leave them 0), as a drafted garment's
// scene has them.
import type { GarmentScene } from "../garment";

/** The scene with each piece's rows taken from its placements (the most any of them works). */
export function withPieceRows(scene: GarmentScene): GarmentScene {
  const all = [...scene.placements.front, ...scene.placements.back];
  return {
    ...scene,
    pieces: scene.pieces.map((piece) => ({
      ...piece,
      rows: all.reduce((most, p) => (p.pieceId === piece.id ? Math.max(most, p.rows) : most), 0),
    })),
  };
}
