// Where a piece lies in the finished garment's picture, for the end-to-end
// test that clicks it:
//   npx tsx e2e/garment-finished-points.ts <garment file> <width> <height> <view> <piece id>
// prints {"x": …, "y": …}: the point of the piece's region on the viewer's
// left, nearest its middle, that picking gives to that piece, in the
// picture's pixels of the given size.
import { readFileSync } from "node:fs";
import { readChartOrGarment } from "../document/garment";
import { buildGarmentScene, piecePicture, pieceRecordOf, pieceSetOf } from "../garments";
import { pieceAt, placementRings } from "../screens/pattern-maker/finished/show";
import { FINISHED_GARMENT, sceneLayout, type PieceChart, type SceneView } from "../video/garment";

const [file, width, height, view, pieceId] = process.argv.slice(2);
const read = readChartOrGarment(readFileSync(file));
const charts = read.garment
  ? read.garment.pieces.flatMap((p) => (p.status === "ok" ? [p.pattern] : []))
  : [read.pattern];
const pictures = new Map<string, PieceChart>();
for (const chart of charts) {
  const picture = piecePicture(chart);
  if (picture && !pictures.has(picture.pieceId)) pictures.set(picture.pieceId, picture);
}
const built = buildGarmentScene(pieceSetOf(pieceRecordOf(charts[0])!), pictures)!;
const layout = sceneLayout(built.scene, view as SceneView, Number(width), Number(height), FINISHED_GARMENT);
const regions = layout.flatMap((laid) =>
  laid.placements
    .filter((p) => p.pieceId === pieceId && !p.hidden)
    .map((p) => {
      const ring = placementRings(p, laid)[0];
      const xs = ring.filter((_, i) => i % 2 === 0);
      const ys = ring.filter((_, i) => i % 2 === 1);
      return { minX: Math.min(...xs), maxX: Math.max(...xs), minY: Math.min(...ys), maxY: Math.max(...ys) };
    }),
);
const left = regions.sort((a, b) => a.minX + a.maxX - b.minX - b.maxX)[0];
const [cx, cy] = [(left.minX + left.maxX) / 2, (left.minY + left.maxY) / 2];
let best: { x: number; y: number } | null = null;
for (let y = Math.ceil(left.minY); y <= left.maxY; y++)
  for (let x = Math.ceil(left.minX); x <= left.maxX; x++)
    if (
      pieceAt(layout, x, y) === pieceId &&
      (!best || Math.hypot(x - cx, y - cy) < Math.hypot(best.x - cx, best.y - cy))
    )
      best = { x, y };
if (!best) throw new Error(`no point of ${pieceId} can be picked`);
console.log(JSON.stringify(best));
