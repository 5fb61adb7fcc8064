// Whether the skeins a colour needs can come from one dye lot.
import { enWording, type DyeLotHolding, type InstructionWording } from "../../instructions";

export type DyeLotStatus = "notNeeded" | "noneOwned" | "unknownLots" | "singleLot" | "splitLots" | "short";

export interface DyeLotAdvice {
  readonly colorName: string;
  /** Whole skeins, at least 0. */
  readonly skeinsNeeded: number;
  /** Owned lots merged by name: most skeins first, then by name in natural order ignoring case. */
  readonly lots: readonly DyeLotHolding[];
  /** Owned skeins with no lot name. */
  readonly unknownLotSkeins: number;
  readonly totalOwned: number;
  readonly status: DyeLotStatus;
  /** The largest lot, when a named lot is owned. */
  readonly bestLot?: string;
  readonly buyMore: number;
  readonly message: string;
}

export interface DyeLotQuestion {
  readonly colorName: string;
  readonly skeinsNeeded: number;
  readonly owned: readonly { readonly lot: string; readonly skeins: number }[];
}

export type DyeLotWording = Pick<
  InstructionWording,
  "dyeLotNotNeeded" | "dyeLotNoneOwned" | "dyeLotUnknown" | "dyeLotSingle" | "dyeLotBuyMore"
>;

const byName = new Intl.Collator("en", { numeric: true, sensitivity: "accent" });

export function dyeLotAdvice(question: DyeLotQuestion, wording: DyeLotWording = enWording()): DyeLotAdvice {
  if (!Number.isFinite(question.skeinsNeeded)) throw new RangeError("dyeLotAdvice: skeinsNeeded must be finite.");
  const need = Math.max(0, Math.ceil(question.skeinsNeeded));
  const color = question.colorName;
  const merged = new Map<string, number>();
  let unknownLotSkeins = 0;
  for (const { lot, skeins } of question.owned) {
    if (!(Number.isFinite(skeins) && skeins > 0)) continue;
    const name = lot.trim();
    if (name === "") unknownLotSkeins += skeins;
    else merged.set(name, (merged.get(name) ?? 0) + skeins);
  }
  const lots = [...merged]
    .map(([lot, skeins]) => ({ lot, skeins }))
    .sort((a, b) => b.skeins - a.skeins || byName.compare(a.lot, b.lot));
  const totalOwned = lots.reduce((sum, holding) => sum + holding.skeins, unknownLotSkeins);
  const advice = { colorName: color, skeinsNeeded: need, lots, unknownLotSkeins, totalOwned };
  const best = lots[0];

  if (need === 0) return { ...advice, status: "notNeeded", buyMore: 0, message: wording.dyeLotNotNeeded(color) };
  if (totalOwned === 0) {
    return { ...advice, status: "noneOwned", buyMore: need, message: wording.dyeLotNoneOwned(color, need) };
  }
  if (!best) {
    return {
      ...advice,
      status: "unknownLots",
      buyMore: Math.max(0, need - unknownLotSkeins),
      message: wording.dyeLotUnknown(color, unknownLotSkeins, need),
    };
  }
  if (best.skeins >= need) {
    return {
      ...advice,
      status: "singleLot",
      bestLot: best.lot,
      buyMore: 0,
      message: wording.dyeLotSingle(color, best.lot, best.skeins, need),
    };
  }
  const buyMore = need - best.skeins;
  const enough = totalOwned >= need;
  return {
    ...advice,
    status: enough ? "splitLots" : "short",
    bestLot: best.lot,
    buyMore,
    message: wording.dyeLotBuyMore({
      color,
      lots,
      unknownSkeins: unknownLotSkeins,
      buy: buyMore,
      bestLot: best.lot,
      enough,
    }),
  };
}
