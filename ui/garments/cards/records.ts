// The screen record of every engine the pattern maker presents, in the
// registry's order. The newborn pullover has none: the children's pullover
// sends its size NB there.
import { deepFreeze, KIDS_NEWBORN_ID, KIDS_TABLE, SCARF_SIZES, type ScarfId } from "../engines";
import { GEOMETRY } from "./geometry";
import type {
  FinishedRow,
  GarmentAudience,
  GarmentScreenRecord,
  LengthAdjuster,
  PieceTag,
  ScreenNumber,
  ScreenOption,
  ScreenPart,
} from "./types";

type RecordFields = Omit<GarmentScreenRecord, "engineId" | "adjusts" | "shrinkMarks" | "drawing" | "geometry"> &
  Partial<Pick<GarmentScreenRecord, "adjusts" | "shrinkMarks" | "drawing">>;

const record = (engineId: string, fields: RecordFields): GarmentScreenRecord => {
  const geometry = GEOMETRY[engineId];
  return {
    engineId,
    adjusts: STANDARD_ADJUSTS,
    shrinkMarks: true,
    drawing: "layers",
    ...fields,
    ...(geometry && { geometry }),
  };
};

const part = (id: string, sections: readonly string[] = [id], shownWhen?: ScreenPart["shownWhen"]): ScreenPart => ({
  id,
  sections,
  ...(shownWhen && { shownWhen }),
});
const parts = (...ids: string[]) => ids.map((id) => part(id));

/** Numbered measurements from [field, shapes] pairs, numbered from 1, with what `extra` adds by field (estimated, group). */
const numbers = (
  pairs: readonly (readonly [string, string])[],
  extra: Readonly<Record<string, Partial<ScreenNumber>>> = {},
): ScreenNumber[] => pairs.map(([field, shapes], i) => ({ n: i + 1, field, shapes, ...extra[field] }));

const tags = (mirror: readonly string[], rib: readonly string[], lapsOver: readonly string[] = []) =>
  Object.fromEntries([
    ...mirror.map((id): [string, PieceTag] => [id, "mirror"]),
    ...rib.map((id): [string, PieceTag] => [id, "rib"]),
    ...lapsOver.map((id): [string, PieceTag] => [id, "lapsOver"]),
  ]);

const fin = (label: string, field: string, sub?: FinishedRow["sub"]): FinishedRow => ({
  label,
  field,
  ...(sub && { sub }),
});

const toggle = (id: string, initial: boolean): ScreenOption => ({ id, kind: "toggle", initial });
const choice = (id: string, choices: readonly string[], initial = choices[0]): ScreenOption => ({
  id,
  kind: "choice",
  choices,
  initial,
});
const text = (id: string): ScreenOption => ({ id, kind: "text", initial: "", maxLength: 32 });

const STANDARD_ADJUSTS: readonly LengthAdjuster[] = [
  { kind: "body", label: "body", field: "J" },
  { kind: "sleeve", label: "sleeve", field: "G", total: "cbnToCuff" },
];
const TOP_ROWS = [fin("chest", "chestCircumference"), fin("long", "J"), fin("shoulders", "C"), fin("sleeve", "G")];

const JACKET_PARTS = [
  ...parts("body", "sleeves", "collar", "cuffs", "waistband"),
  part("stripes", ["stripeA", "stripeB"]),
  part("pockets"),
];
const JACKET_NUMBERS: readonly (readonly [string, string])[] = [
  ["chest", "width"],
  ["waist", "waistband"],
  ["hips", "waistband"],
  ["crossBack", "shoulders"],
  ["upperArm", "check"],
  ["armholeDepth", "armhole"],
  ["neckToWrist", "sleeve"],
];
const JACKET_RIBS = ["collar", "cuff", "waistband"];
const CUPS = ["A", "B", "C", "D"];

const PULLOVER_PARTS = parts("body", "sleeves", "hem", "cuffs", "neckband");
const PULLOVER_NUMBERS: readonly (readonly [string, string])[] = [
  ["chest", "width"],
  ["hips", "hipCheck"],
  ["crossBack", "shoulders"],
  ["upperArm", "check"],
  ["armholeDepth", "armhole"],
  ["neckToWrist", "sleeve"],
];
/** A children's top: the sleeve measured to the underarm instead of from the neck, and the back waist length. */
const KIDS_TOP_NUMBERS = (pairs: readonly (readonly [string, string])[]) => [
  ...pairs.slice(0, -1),
  ["sleeveToUnderarm", "sleeve"] as const,
  ["backWaistLength", "length"] as const,
];

/** The children's jacket shows its pockets when asked for small ones or when the size's group has them. */
const kidsPockets: ScreenPart["shownWhen"] = (size, values) =>
  values.smallPockets === true || KIDS_TABLE.groups[KIDS_TABLE.rows[size]?.group ?? "baby"].pockets;
const unlessOff =
  (id: string): ScreenPart["shownWhen"] =>
  (_size, values) =>
    values[id] !== false;
const whenOn =
  (id: string): ScreenPart["shownWhen"] =>
  (_size, values) =>
    values[id] === true;

const CARDIGAN_PARTS = [
  ...parts("body", "sleeves", "hem", "cuffs", "frontBand"),
  part("pockets", ["pockets"], unlessOff("pockets")),
];
const HOOD_NUMBERS: readonly (readonly [string, string])[] = [
  ["headCircumference", "headSize"],
  ["crownToNeck", "hoodHeight"],
];
const HOOD_ESTIMATED = { headCircumference: { estimated: true }, crownToNeck: { estimated: true } };
const CARDIGAN_RIBS = ["hem_rib", "cuff"];

const HAT_FITS = { classic: "pm.hat.fit.classic", roomy: "pm.hat.fit.roomy", snug: "pm.hat.fit.snug" };
const CROWN = choice("crown", ["flat", "domed"]);
const hat = (engineId: string, style: "beanie" | "slouchy" | "earflap", fields: Partial<RecordFields>) =>
  record(engineId, {
    key: style,
    cardId: "hat",
    audience: "everyone",
    style,
    views: ["front"],
    parts: parts("body", "brim"),
    adjusts: [],
    numbers: numbers([["headCircumference", "headSize"]]),
    placeField: "headCircumference",
    options: [CROWN],
    finRows: [fin("headAround", "B"), fin("tall", "C"), fin("brim", "D")],
    pieceTags: tags([], ["hat_brim"]),
    fitWords: HAT_FITS,
    ...fields,
  });

/** A scarf's fringe lengths at a size, and the one it starts with. */
const fringeOption = (id: ScarfId): ScreenOption => {
  const design = (size: string) => SCARF_SIZES.find((entry) => entry.code === size)?.designs[id];
  return {
    id: "fringe",
    kind: "choice",
    choices: (size) => design(size)?.fringes ?? [],
    initial: (size) => design(size)?.fringe ?? 0,
  };
};
const scarf = (engineId: ScarfId, key: string, style: "scarf" | "infinity" | "wrap") =>
  record(engineId, {
    key,
    cardId: "scarf",
    audience: "everyone",
    style,
    views: ["front"],
    parts: parts("body"),
    adjusts: [],
    numbers: numbers([
      ["width", "width"],
      ["length", "scarfLength"],
      ["height", "heightCheck"],
      ...(style === "infinity" ? [["head", "loopCheck"] as const] : []),
      ["age", "ageCheck"],
    ]),
    placeField: "height",
    ...(style !== "infinity" && { options: [fringeOption(engineId)] }),
    finRows:
      style === "infinity"
        ? [fin("wide", "A"), fin("loop", "B")]
        : [fin("wide", "A"), fin("scarfLong", "B"), { ...fin("fringe", "C"), whenAny: true }],
    pieceTags: {},
    sizeWords: true,
    measure: "wide",
  });

const PONCHO_AUDIENCE: Readonly<Record<string, GarmentAudience>> = {
  kids: "childrens",
  womens: "womens",
  mens: "mens",
};
const poncho = (kind: "two-rectangle" | "circular", shape: "kids" | "womens" | "mens") => {
  const circle = kind === "circular";
  return record(`poncho-${kind}-${shape}`, {
    key: circle ? "ponchoC" : "ponchoR",
    cardId: "poncho",
    audience: PONCHO_AUDIENCE[shape],
    style: circle ? "circular" : "twoRectangle",
    views: ["front"],
    parts: [part("body"), circle ? part("neck", ["neck"], unlessOff("neckBand")) : part("neck")],
    adjusts: [{ kind: "body", label: "poncho", field: circle ? "D" : "H" }],
    numbers: numbers([
      ["headCircumference", "neckOpening"],
      ["crossBack", "shoulders"],
      ["neckToWrist", "drape"],
      ["backWaistLength", "ponchoLength"],
      ["chest", "chestClear"],
    ]),
    placeField: "chest",
    ...(circle && { options: [toggle("neckBand", true)] }),
    finRows: circle
      ? [fin("across", "F"), fin("drop", "D"), fin("neck", "A")]
      : [fin("wide", "E"), fin("long", "H"), fin("neck", "K")],
    pieceTags: {},
    measure: "wide",
    noLabelWarn: true,
  });
};

/** The first two numbers of the pants, skirts and overalls. */
const WAIST_AND_SEAT: readonly (readonly [string, string])[] = [
  ["waist", "pantsWaist"],
  ["hip", "pantsSeat"],
];

const pants = (engineId: string, audience: GarmentAudience) => {
  const adult = audience === "adults";
  return record(engineId, {
    key: "pants",
    cardId: "pants",
    audience,
    views: ["front"],
    parts: [
      ...parts("body", "casing", "cuffs"),
      ...(adult ? [part("drawstring", ["drawstring"], whenOn("drawstring"))] : []),
    ],
    adjusts: [],
    numbers: numbers([
      ...WAIST_AND_SEAT,
      ["rise", "rise"],
      ["inseam", "inseam"],
      ["thigh", "thigh"],
      ["knee", "knee"],
      ["ankle", "ankle"],
    ]),
    placeField: "hip",
    ...(adult && { options: [toggle("drawstring", false)] }),
    finRows: [fin("hip", "C"), fin("waist", "A"), fin("inseam", "I_cuffed"), fin("outseam", "outseam")],
    pieceTags: tags(["front_left", "back_right"], ["cuff"]),
  });
};

const skirt = (engineId: string, audience: GarmentAudience) =>
  record(engineId, {
    key: "skirt",
    cardId: "skirt",
    audience,
    views: ["front", "back"],
    parts: parts("body", "waistband"),
    adjusts: [{ kind: "body", label: "skirt", field: "length" }],
    numbers: numbers([...WAIST_AND_SEAT, ["hipDepth", "skirtHipDepth"]], { hipDepth: { estimated: true } }),
    placeField: "hip",
    options: [
      choice("skirtStyle", ["aLine", "tiered", "pencil"]),
      { ...choice("skirtLength", ["styleDefault", "mini", "knee", "midi", "maxi"]), unset: "styleDefault" },
    ],
    finRows: [fin("hip", "hip"), fin("waist", "waist"), fin("long", "length")],
    pieceTags: tags([], ["skirt_waistband"]),
  });

const dress = (engineId: string, audience: GarmentAudience) => {
  const women = audience === "womens";
  return record(engineId, {
    key: "dress",
    cardId: "dress",
    audience,
    views: ["front", "back"],
    parts: parts("body", "skirt", "neckband", "armbands"),
    adjusts: [],
    numbers: numbers(
      [
        ["bust", "width"],
        ["waist", "waistband"],
        ["hips", "pantsSeat"],
        ["crossBack", "shoulders"],
        ["armholeDepth", "armhole"],
        ["backWaistLength", "length"],
        ["skirtLength", "length"],
        ["hipDepth", "length"],
        ...(women ? [["apexSpacing", "apex"] as const] : []),
      ],
      { skirtLength: { estimated: true }, hipDepth: { estimated: true } },
    ),
    placeField: "bust",
    ...(women && { cups: CUPS }),
    finRows: [
      fin("bust", "bustCircumference"),
      fin("waist", "waistCircumference"),
      fin("hip", "hipCircumference"),
      fin("long", "J"),
    ],
    pieceTags: {},
  });
};

const overalls = (engineId: string, audience: GarmentAudience) =>
  record(engineId, {
    key: "overalls",
    cardId: "overalls",
    audience,
    views: ["front", "back"],
    parts: parts("body", "waistband", "bib", "straps", "pockets", "cuffs"),
    adjusts: [],
    numbers: numbers([...WAIST_AND_SEAT, ["rise", "overallsRise"], ["inseam", "inseam"]]),
    placeField: "hip",
    finRows: [
      fin("hip", "hip"),
      fin("buttonWaist", "waist"),
      fin("inseam", "inseam"),
      fin("outseam", "outseam"),
      fin("bibWidth", "bibWidth"),
      fin("bibHeight", "bibHeight"),
    ],
    pieceTags: tags(["front_left", "back_right"], ["waistband_front", "waistband_back", "cuff"]),
  });

/** The 29 screen records, in the registry's order. */
export const SCREEN_RECORDS: readonly GarmentScreenRecord[] = deepFreeze([
  record("varsity-jacket-mens", {
    key: "varsity",
    cardId: "varsity",
    audience: "mens",
    views: ["front", "back"],
    parts: JACKET_PARTS,
    numbers: numbers(JACKET_NUMBERS),
    placeField: "chest",
    finRows: [
      fin("chest", "chestCircumference"),
      fin("long", "J", { key: "longSub", field: "J", offset: -0.75 }),
      fin("shoulders", "C"),
      fin("sleeve", "G", { key: "sleeveSub", field: "cbnToCuff" }),
    ],
    pieceTags: tags(["front_right"], JACKET_RIBS, ["front_left"]),
    drawing: "jacket",
    shrinkMarks: false,
  }),
  record("varsity-jacket-womens", {
    key: "varsityW",
    cardId: "varsity",
    audience: "womens",
    cups: CUPS,
    views: ["front", "back"],
    parts: JACKET_PARTS,
    numbers: numbers(
      [["bust", "width"], ...JACKET_NUMBERS.slice(1), ["backWaistLength", "length"], ["apexSpacing", "apex"]],
      { apexSpacing: { estimated: true, group: "bust" } },
    ),
    placeField: "bust",
    finRows: [
      fin("bust", "bustCircumference"),
      fin("long", "J"),
      fin("shoulders", "C"),
      fin("sleeve", "G", { key: "sleeveSub", field: "cbnToCuff" }),
    ],
    pieceTags: tags(["front_right"], JACKET_RIBS),
    rightSleevePart: true,
    shrinkMarks: false,
  }),
  record("pullover-sweater-mens", {
    key: "pullover",
    cardId: "pullover",
    audience: "mens",
    views: ["front"],
    parts: PULLOVER_PARTS,
    numbers: numbers(PULLOVER_NUMBERS),
    placeField: "chest",
    finRows: TOP_ROWS,
    pieceTags: tags([], ["hem_rib", "cuff", "neckband"]),
    shrinkMarks: false,
  }),
  record("varsity-jacket-kids", {
    key: "varsityK",
    cardId: "varsity",
    audience: "childrens",
    views: ["front"],
    parts: [...JACKET_PARTS.slice(0, -1), part("pockets", ["pockets"], kidsPockets)],
    numbers: numbers(KIDS_TOP_NUMBERS(JACKET_NUMBERS)),
    placeField: "chest",
    finRows: TOP_ROWS,
    pieceTags: tags(["front_right"], JACKET_RIBS),
    rightSleevePart: true,
  }),
  record("pullover-sweater-kids", {
    key: "pulloverK",
    cardId: "pullover",
    audience: "childrens",
    soon: { NB: KIDS_NEWBORN_ID },
    views: ["front"],
    parts: PULLOVER_PARTS,
    numbers: numbers(KIDS_TOP_NUMBERS(PULLOVER_NUMBERS)),
    placeField: "chest",
    finRows: TOP_ROWS,
    pieceTags: tags([], ["hem_rib", "cuff", "neckband", "neck_trim_front", "neck_trim_back"]),
  }),
  record("cardigan-mens", {
    key: "cardigan",
    cardId: "cardigan",
    audience: "mens",
    style: "vNeck",
    views: ["front"],
    parts: CARDIGAN_PARTS,
    numbers: numbers(PULLOVER_NUMBERS),
    placeField: "chest",
    options: [toggle("pockets", true)],
    finRows: TOP_ROWS,
    pieceTags: tags(["front_right"], CARDIGAN_RIBS),
  }),
  record("cardigan-mens-hood", {
    key: "cardiganHood",
    cardId: "cardigan",
    audience: "mens",
    style: "hood",
    views: ["front", "back"],
    parts: [...CARDIGAN_PARTS, ...parts("hood", "hoodRim")],
    numbers: numbers([...PULLOVER_NUMBERS, ...HOOD_NUMBERS], HOOD_ESTIMATED),
    placeField: "chest",
    options: [toggle("pockets", true)],
    finRows: TOP_ROWS,
    pieceTags: tags(["front_right", "hood_right"], [...CARDIGAN_RIBS, "hood_rib"]),
  }),
  record("cardigan-womens", {
    key: "cardiganW",
    cardId: "cardigan",
    audience: "womens",
    style: "vNeck",
    views: ["front", "back"],
    parts: [...CARDIGAN_PARTS, part("hood", ["hood"], whenOn("hood")), part("hoodRim", ["hoodRim"], whenOn("hood"))],
    numbers: numbers(
      [
        ["bust", "width"],
        ["waist", "waistband"],
        ...PULLOVER_NUMBERS.slice(1),
        ["backWaistLength", "length"],
        ...HOOD_NUMBERS,
      ],
      HOOD_ESTIMATED,
    ),
    placeField: "bust",
    options: [toggle("pockets", true), toggle("hood", false)],
    finRows: [
      fin("bust", "bustCircumference"),
      fin("waist", "waistCircumference"),
      fin("hip", "hipCircumference"),
      ...TOP_ROWS.slice(1),
    ],
    pieceTags: tags(["front_right", "hood_right"], [...CARDIGAN_RIBS, "hood_rib"]),
  }),
  hat("beanie-hat", "beanie", {
    options: [choice("brim", ["ribbed", "folded"]), CROWN],
  }),
  hat("slouchy-hat", "slouchy", { fitWords: { classic: "pm.hat.fit.slouchy" } }),
  hat("earflap-hat", "earflap", {
    parts: parts("body", "earflaps", "edging"),
    finRows: [fin("headAround", "B"), fin("tall", "C"), fin("flap", "I")],
    pieceTags: {},
  }),
  scarf("scarf", "scarfPlain", "scarf"),
  scarf("infinity", "scarfInfinity", "infinity"),
  scarf("wrap", "scarfWrap", "wrap"),
  poncho("two-rectangle", "kids"),
  poncho("two-rectangle", "womens"),
  poncho("two-rectangle", "mens"),
  poncho("circular", "kids"),
  poncho("circular", "womens"),
  poncho("circular", "mens"),
  pants("lounge-pants-adult", "adults"),
  pants("lounge-pants-kids", "childrens"),
  skirt("skirt-womens", "womens"),
  skirt("skirt-girls", "childrens"),
  dress("fit-flare-dress-womens", "womens"),
  dress("fit-flare-dress-girls", "childrens"),
  overalls("overalls-adult", "adults"),
  overalls("overalls-kids", "childrens"),
  record("zip-hood-hoodie", {
    key: "zipHoodHoodie",
    cardId: "zipHoodHoodie",
    audience: "adults",
    views: ["front", "back"],
    parts: [
      ...parts("body", "sleeves", "hood", "mask", "pockets", "hem", "cuffs"),
      part("stripes", ["stripeA", "stripeB"]),
      part("placket"),
      part("lettering", ["letteringFill", "letteringOutline"]),
    ],
    adjusts: [
      { kind: "body", label: "body", field: "J" },
      { kind: "sleeve", label: "sleeve", field: "G" },
    ],
    numbers: numbers([
      ["chest", "width"],
      ["hips", "bodyGirth"],
      ["upperArm", "bicepWidth"],
      ["armholeDepth", "armhole"],
      ["neckToWrist", "sleeve"],
      ["headCircumference", "headSize"],
      ["backWaistLength", "length"],
      ["maskHeight", "maskHeight"],
      ["eyeGap", "eyeGap"],
    ]),
    placeField: "chest",
    options: [
      toggle("hoodUp", false),
      text("letterChest"),
      text("letterHood"),
      text("letterHoodBack"),
      text("letterSleeve"),
    ],
    finRows: [fin("chest", "chestCircumference"), fin("long", "J"), fin("sleeve", "G")],
    pieceTags: tags(["front_right", "mask_right", "hood_right"], ["hem_rib", "cuff"]),
    shrinkMarks: false,
  }),
]);
