// Which look each craft has, which model draws it, and the mask key that
// keeps the masks of different models apart in every cache.
import type { Craft } from "../../base/vocabulary";
import type { YarnLook, YarnModel } from "./model";
import { beadLoomModel, beadUprightModel, drillModel } from "./models/beads";
import { c2cModel } from "./models/c2c";
import { crochetRowModel, type TurnedSide } from "./models/crochet-rows";
import { crossModel } from "./models/cross";
import { filetModel } from "./models/filet";
import { grannyModel } from "./models/granny";
import { knitModel } from "./models/knit";
import { tunisianModel } from "./models/tunisian";
import { weaveModel } from "./models/weave";

/** The looks in mask-key order. */
export const YARN_LOOKS: readonly YarnLook[] = [
  "cross",
  "crochet",
  "c2c",
  "filet",
  "granny",
  "knit",
  "bead",
  "beadUpright",
  "drill",
  "weave",
];

const CRAFT_LOOKS: Partial<Record<Craft, YarnLook>> = {
  crossStitch: "cross",
  c2c: "c2c",
  filet: "filet",
  grannyPixel: "granny",
  knitStranded: "knit",
  knitIntarsia: "knit",
  beadLoom: "bead",
  beadPeyote: "bead",
  beadBrick: "beadUpright",
  diamondPainting: "drill",
  weaving: "weave",
};

/** The finished look of a craft; no craft counts as cross stitch, every craft worked in crochet rows is "crochet". */
export const yarnLookOf = (craft: Craft | undefined): YarnLook =>
  craft === undefined ? "cross" : (CRAFT_LOOKS[craft] ?? "crochet");

const LOOK_MODELS: Record<Exclude<YarnLook, "crochet">, YarnModel> = {
  cross: crossModel,
  c2c: c2cModel,
  filet: filetModel,
  granny: grannyModel,
  knit: knitModel,
  bead: beadLoomModel,
  beadUpright: beadUprightModel,
  drill: drillModel,
  weave: weaveModel,
};

/** What picks a chart's model: its craft, the row stitch of crochet rows and the turned side of a piece worked side to side. */
export interface YarnModelChoice {
  readonly craft?: Craft;
  readonly rowStitch?: string;
  readonly turned?: TurnedSide;
  readonly cols?: number;
}

/** A chart's stitch model and its mask key. */
export interface ChosenYarnModel {
  readonly model: YarnModel;
  readonly maskKey: number;
}

/**
 * Tunisian charts take the Tunisian model; other crochet rows take the
 * single-crochet model for "sc" (or no stitch) and the half-double model for
 * any other stitch, keyed 20 or 21, plus 2 turned left or 4 turned right.
 */
export function chooseYarnModel({ craft, rowStitch, turned, cols = 0 }: YarnModelChoice): ChosenYarnModel {
  const look = yarnLookOf(craft);
  if (look !== "crochet") return { model: LOOK_MODELS[look], maskKey: YARN_LOOKS.indexOf(look) };
  if (craft === "tunisian") return { model: tunisianModel, maskKey: YARN_LOOKS.indexOf("crochet") };
  const sc = rowStitch === undefined || rowStitch === "sc";
  return {
    model: crochetRowModel(sc ? "sc" : "hdc", turned, cols),
    maskKey: (sc ? 20 : 21) + (turned === "left" ? 2 : turned === "right" ? 4 : 0),
  };
}
