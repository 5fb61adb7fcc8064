// The lounge pants' yardstick: the leg block and its search in C++
// (bench/garments/pants-yardstick.cpp, built here with g++ -O2), spoken to a
// line at a time. `check` compares the chosen front share, depth, fork,
// back-rise rows and both panels' rows with ours for every size of both
// ranges at three gauges, so that nothing is timed before the two agree.
import { buildLegBlock, PANTS_TABLE, pantsPrefill, pantsTargets, type PantsRange, type PantsTargets } from "../engines";
import type { GarmentGauge } from "../sizes";
import { caseText, COMPARED_GAUGES, startYardstickProcess } from "./yardstick-process";

/** A block's case as the yardstick reads it. */
function caseLine(range: PantsRange, t: PantsTargets, gauge: GarmentGauge): string {
  const k = PANTS_TABLE.ranges[range].block;
  const adult = range === "adult";
  return `${adult ? 1 : 0} ${caseText([
    gauge.stitchesPer4in / 4,
    gauge.rowsPer4in / 4,
    t.B,
    t.C,
    t.D ?? 0,
    t.E ?? 0,
    t.F,
    t.G,
    t.H,
    t.I,
    t.rise,
    t.crotchFront ?? 0,
    t.crotchBack ?? 0,
    k.casing,
    k.cuff,
    k.backLean,
    k.backWider,
    ...k.backRise,
    k.frontShares.length,
    ...k.frontShares,
  ])}`;
}

const rowsText = (rows: readonly (readonly [number, number])[]) => rows.map(([a, b]) => `${a}-${b}`).join(";");

export interface PantsYardstick {
  check(): Promise<void>;
  /** How long the yardstick takes to build the block, in ms. */
  time(range: PantsRange, t: PantsTargets, gauge: GarmentGauge): Promise<number>;
  close(): void;
}

export function startPantsYardstick(): PantsYardstick {
  const { ask, close } = startYardstickProcess("pants-yardstick.cpp");
  return {
    async check() {
      for (const range of ["adult", "kids"] as const) {
        for (const size of PANTS_TABLE.ranges[range].sizes) {
          for (const gauge of COMPARED_GAUGES) {
            const t = pantsTargets(range, size, pantsPrefill(range, size));
            const { block } = buildLegBlock(range, t, gauge);
            const ours = block
              ? `${block.share} ${block.depth} ${block.fork} ${block.backRiseRows} ${rowsText(block.front.rows)} ${rowsText(block.back.rows)}`
              : "none";
            const theirs = await ask(`block ${caseLine(range, t, gauge)}`);
            const [share, depth, fork, rise, ...rows] = theirs.split(" ");
            const same =
              theirs === "none"
                ? ours === "none"
                : ours === [Number(share), Number(depth), Number(fork), rise, ...rows].join(" ");
            if (!same) {
              throw new Error(`${range} ${size} at ${gauge.stitchesPer4in} × ${gauge.rowsPer4in}: the blocks differ`);
            }
          }
        }
      }
    },
    time: async (range, t, gauge) => Number(await ask(`time ${caseLine(range, t, gauge)}`)) / 1e6,
    close,
  };
}
