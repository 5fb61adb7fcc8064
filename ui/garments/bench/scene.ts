// Times `buildGarmentScene` on the largest garments a scene is built for:
// the men's varsity jacket at 5X and the zip hoodie at 5X with the most
// letters it takes, from charts made as the pattern maker makes them. The
// yardstick is the engine's own draft of the same input, which the scene
// makes again and which is the largest part of its work; both run in turn,
// after a check that the scene's pieces are the draft's. Targets: under
// 200 ms each, and under 1.3 times the draft. Run through bench/garment-scene.
import { summary, timeMs, vsYardstick } from "../../bench-support/summary";
import type { PieceChart } from "../../video/garment";
import { draftGarmentAsWorn } from "../draft";
import { largestLetters } from "../engines/zip-hood-hoodie/testing/largest";
import type { GarmentInput } from "../framework";
import { findGarmentEngine } from "../registry";
import { buildGarmentScene, piecePicture, pieceRecordOf, pieceSetOf } from "../scene";

const RUNS = Number(process.env.GARMENT_SCENE_BENCH_RUNS ?? 15);
const SCENE_TARGET_MS = 200;
const DRAFT_RATIO_TARGET = 1.3;

const cases: readonly (readonly [name: string, garmentId: string, input: GarmentInput])[] = [
  ["varsity-jacket-mens 5X", "varsity-jacket-mens", { size: "5X" }],
  ["zip-hood-hoodie 5X with letters", "zip-hood-hoodie", largestLetters("5X")],
];

for (const [name, garmentId, input] of cases) {
  const engine = findGarmentEngine(garmentId)!;
  const charts = draftGarmentAsWorn(engine, input).patterns.pieces.map(({ pattern }) => pattern);
  const pictures = new Map<string, PieceChart>();
  for (const chart of charts) {
    const picture = piecePicture(chart)!;
    pictures.set(picture.pieceId, picture);
  }
  const set = pieceSetOf(pieceRecordOf(charts[0])!);
  const draftOnce = () => engine.draft({ ...input, chartOrientation: "asWorn" });
  const result = buildGarmentScene(set, pictures);
  const drafted = draftOnce().pieces.map((piece) => `${piece.id} ${piece.rows}`);
  if (!result || result.approximate || result.missing.length > 0) throw new Error(`${name}: no exact scene`);
  if (JSON.stringify(result.scene.pieces.map((piece) => `${piece.id} ${piece.rows}`)) !== JSON.stringify(drafted))
    throw new Error(`${name}: the scene's pieces are not the draft's`);
  const letters = [input.letterChest, input.letterHood, input.letterHoodBack, input.letterSleeve].join("").length;
  const patches = drafted.filter((piece) => piece.startsWith("hoodie_letter_")).length;
  console.log(`${name}: ${pictures.size} charts, ${letters} letters in ${patches} letter pieces`);

  const scene: number[] = [];
  const draft: number[] = [];
  for (let run = 0; run < RUNS; run++) {
    scene.push(await timeMs(() => buildGarmentScene(set, pictures)));
    draft.push(await timeMs(draftOnce));
  }
  const sceneName = `buildGarmentScene ${name}`;
  const ours = summary(sceneName, "ms", scene);
  const yardstick = summary(`engine draft ${name}`, "ms", draft);
  console.log(`${sceneName} vs target ${SCENE_TARGET_MS} ms: ${(ours / SCENE_TARGET_MS).toFixed(2)}`);
  vsYardstick(sceneName, ours, yardstick);
  console.log(
    `${sceneName} vs draft ratio target ${DRAFT_RATIO_TARGET}: ${(ours / yardstick / DRAFT_RATIO_TARGET).toFixed(2)}`,
  );
}
