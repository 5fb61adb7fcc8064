// Every garment the pattern maker knows, in the order it offers them: what
// each engine must say of itself (its sizes, fits, stitches, gauge and
// colour sections). The engines are built one family at a time; a row
// whose engine is not built yet is listed here all the same, and the
// registry's test holds each built engine to its row.
import type { BodyWorksheet, GarmentEngine, GarmentSection } from "../framework";
import { deepFreeze } from "../engines";
import type { GarmentGauge } from "../sizes";

/** A fit as the table gives it: an ease the table does not give (a fit whose ease comes by size) is left out. */
export interface GarmentTableFit {
  readonly id: string;
  readonly available: boolean;
  readonly ease?: number;
  /** "head": the ease is a share of the head circumference, not inches. */
  readonly easeUnit?: string;
}

export interface GarmentTableRow
  extends Pick<
    GarmentEngine,
    "id" | "shape" | "status" | "sizes" | "estimatedSizes" | "stitches" | "defaultGauge" | "sections" | "bodyWorksheet"
  > {
  /** The wording key of the garment's catalogue name. */
  readonly nameKey: string;
  readonly fits: readonly GarmentTableFit[];
}

const own = (id: string, name: string, hex: string): GarmentSection => ({ id, fallback: null, default: { name, hex } });
const to = (fallback: string, ...ids: string[]): GarmentSection[] => ids.map((id) => ({ id, fallback }));
const fit = (id: string, ease?: number, available = true, easeUnit?: string): GarmentTableFit => ({
  id,
  available,
  ...(ease !== undefined && { ease }),
  ...(easeUnit && { easeUnit }),
});
const soon = (id: string, ease?: number) => fit(id, ease, false);
const gauge = (stitchesPer4in: number, rowsPer4in: number): GarmentGauge => ({ stitchesPer4in, rowsPer4in });

const SC = [{ id: "sc", available: true }];
const SC_HDC_SOON = [...SC, { id: "hdc", available: false }];
const DC = [{ id: "dc", available: true }];

const ADULT = ["XS", "S", "M", "L", "XL", "2X", "3X", "4X", "5X"];
const ADULT_XL3 = ["XS", "S", "M", "L", "XL", "2XL", "3XL"];
const CHILD = ["NB", "3M", "6M", "12M", "18M", "24M", "2T", "3T", "4T", "4", "6", "8", "10", "12", "14"];
const HATS = ["NB", "3M", "6M", "12M", "2Y", "3Y", "5Y", "XS", "S", "M", "L", "XL"];
const SCARVES = ["child", "youth", "teen", "adult-s", "adult-m", "adult-l"];
const GIRLS = ["2", "4", "6", "8", "10", "12", "14", "16"];
const PONCHO_SIZES = {
  kids: GIRLS,
  womens: ADULT,
  mens: ADULT.slice(1),
} as const;

const VARSITY_SECTIONS = [
  own("body", "Navy", "#181846"),
  own("sleeves", "Oat", "#DDDBD0"),
  ...to("body", "collar", "cuffs", "waistband"),
  own("stripeA", "Gold", "#E6A04D"),
  own("stripeB", "Cream", "#EBECE4"),
  ...to("sleeves", "pockets"),
];
const PULLOVER_SECTIONS = [
  own("body", "Navy", "#20334a"),
  ...to("body", "sleeves", "hem"),
  ...to("hem", "cuffs", "neckband"),
];
const CARDIGAN_SECTIONS = [
  own("body", "Navy", "#20334a"),
  ...to("body", "sleeves", "hem"),
  ...to("hem", "cuffs"),
  ...to("body", "frontBand", "pockets"),
];
const HOODED_CARDIGAN_SECTIONS = [...CARDIGAN_SECTIONS, ...to("body", "hood"), ...to("frontBand", "hoodRim")];
const HAT_SECTIONS = [own("body", "Navy", "#243447"), ...to("body", "brim")];
const SCARF_SECTIONS = [own("body", "Navy", "#20334a"), ...to("body", "lettering")];
const PONCHO_SECTIONS = [own("body", "Navy", "#20334a"), ...to("body", "neck")];
const PANTS_SECTIONS = [own("body", "Navy", "#20334a"), ...to("body", "casing", "cuffs", "drawstring")];
const SKIRT_SECTIONS = [own("body", "Cream", "#e7d5b8"), ...to("body", "waistband")];
const DRESS_SECTIONS = [own("body", "Teal", "#24696b"), ...to("body", "skirt", "neckband", "armbands")];
const OVERALLS_SECTIONS = [
  own("body", "Denim blue", "#7089a5"),
  ...to("body", "waistband", "bib", "straps", "pockets", "cuffs"),
];

const ADULT_FITS = (ease: number) => [fit("classic", ease), soon("snug"), soon("roomy")];
const HAT_FITS = [
  fit("classic", -0.1, true, "head"),
  fit("roomy", -0.05, true, "head"),
  fit("snug", -0.15, true, "head"),
];
const OPEN = [fit("open", 0)];

const worksheet = (id: string, order: number, widthBodyFields: readonly string[]): BodyWorksheet => ({
  id,
  order,
  widthBodyFields,
  widthScale: 0.5,
  lengthField: "J",
});

type RowFields = Omit<GarmentTableRow, "id" | "nameKey" | "status"> & { readonly status?: GarmentTableRow["status"] };

const row = (id: string, fields: RowFields): GarmentTableRow => ({
  id,
  nameKey: `garment.${id}`,
  status: "available",
  ...fields,
});

const ponchos = (kind: "two-rectangle" | "circular") =>
  (["kids", "womens", "mens"] as const).map((shape) =>
    row(`poncho-${kind}-${shape}`, {
      shape,
      sizes: PONCHO_SIZES[shape],
      estimatedSizes: [],
      fits: OPEN,
      stitches: DC,
      defaultGauge: gauge(13, 7),
      sections: PONCHO_SECTIONS,
    }),
  );

const cardigan = (id: string, status: GarmentTableRow["status"], sections: readonly GarmentSection[]) =>
  row(id, {
    shape: "mens",
    status,
    sizes: ADULT,
    estimatedSizes: ["XS"],
    fits: ADULT_FITS(4),
    stitches: SC_HDC_SOON,
    defaultGauge: gauge(14, 16),
    sections,
  });

const scarf = (id: string, sizes: readonly string[], defaultGauge: GarmentGauge) =>
  row(id, {
    shape: "unisex",
    sizes,
    estimatedSizes: sizes,
    fits: [fit("classic", 0)],
    stitches: SC_HDC_SOON,
    defaultGauge,
    sections: SCARF_SECTIONS,
  });

/** The thirty garments, in the order the registry offers them. */
export const GARMENT_ENGINE_TABLE: readonly GarmentTableRow[] = deepFreeze([
  row("varsity-jacket-mens", {
    shape: "mens",
    sizes: ADULT,
    estimatedSizes: ["XS"],
    fits: [fit("classic", 9), soon("snug", 5), soon("roomy", 13)],
    stitches: SC_HDC_SOON,
    defaultGauge: gauge(14, 16),
    sections: VARSITY_SECTIONS,
    bodyWorksheet: worksheet("men", 1, ["bust", "chest"]),
  }),
  row("varsity-jacket-womens", {
    shape: "womens",
    sizes: ADULT.slice(0, 8),
    estimatedSizes: [],
    fits: [fit("classic", 6)],
    stitches: SC_HDC_SOON,
    defaultGauge: gauge(14, 16),
    sections: VARSITY_SECTIONS,
    bodyWorksheet: worksheet("women", 0, ["bust", "chest"]),
  }),
  row("pullover-sweater-mens", {
    shape: "mens",
    sizes: ADULT,
    estimatedSizes: ["XS"],
    fits: ADULT_FITS(3),
    stitches: SC_HDC_SOON,
    defaultGauge: gauge(14, 16),
    sections: PULLOVER_SECTIONS,
  }),
  row("varsity-jacket-kids", {
    shape: "kids",
    sizes: CHILD,
    estimatedSizes: ["NB", "3T"],
    fits: [fit("roomy")],
    stitches: SC_HDC_SOON,
    defaultGauge: gauge(16, 18),
    sections: [
      own("body", "Navy", "#20334a"),
      own("sleeves", "Cream", "#efe6d8"),
      ...to("body", "collar", "cuffs", "waistband"),
      ...to("sleeves", "pockets"),
      own("stripeA", "Cream", "#efe6d8"),
      own("stripeB", "Gold", "#caa35b"),
    ],
    bodyWorksheet: worksheet("kids", 2, ["chest"]),
  }),
  row("pullover-sweater-kids", {
    shape: "kids",
    sizes: CHILD.slice(1),
    estimatedSizes: ["3T"],
    fits: [fit("classic")],
    stitches: SC_HDC_SOON,
    defaultGauge: gauge(16, 18),
    sections: PULLOVER_SECTIONS,
  }),
  row("pullover-sweater-kids-newborn", {
    shape: "kids",
    status: "comingSoon",
    sizes: ["NB"],
    estimatedSizes: ["NB"],
    fits: [soon("classic")],
    stitches: [
      { id: "sc", available: false },
      { id: "hdc", available: false },
    ],
    defaultGauge: gauge(16, 18),
    sections: PULLOVER_SECTIONS,
  }),
  cardigan("cardigan-mens", "available", CARDIGAN_SECTIONS),
  cardigan("cardigan-mens-hood", "comingSoon", HOODED_CARDIGAN_SECTIONS),
  row("cardigan-womens", {
    shape: "womens",
    status: "comingSoon",
    sizes: ADULT.slice(0, 7),
    estimatedSizes: [],
    fits: [fit("classic", 6)],
    stitches: SC,
    defaultGauge: gauge(14, 16),
    sections: HOODED_CARDIGAN_SECTIONS,
  }),
  row("beanie-hat", {
    shape: "unisex",
    sizes: HATS,
    estimatedSizes: ["3Y", "5Y", "XS"],
    fits: HAT_FITS,
    stitches: SC,
    defaultGauge: gauge(14, 16),
    sections: HAT_SECTIONS,
  }),
  row("slouchy-hat", {
    shape: "unisex",
    sizes: HATS,
    estimatedSizes: ["3Y", "5Y", "XS"],
    fits: [fit("classic", 0.1, true, "head")],
    stitches: SC,
    defaultGauge: gauge(14, 16),
    sections: HAT_SECTIONS,
  }),
  row("earflap-hat", {
    shape: "unisex",
    sizes: HATS.slice(3),
    estimatedSizes: ["3Y", "5Y", "XS"],
    fits: HAT_FITS,
    stitches: SC,
    defaultGauge: gauge(14, 16),
    sections: [own("body", "Navy", "#243447"), ...to("body", "earflaps", "edging")],
  }),
  scarf("scarf", SCARVES, gauge(14, 16)),
  scarf("infinity", SCARVES, gauge(14, 16)),
  scarf("wrap", SCARVES.slice(2), gauge(12, 15)),
  ...ponchos("two-rectangle"),
  ...ponchos("circular"),
  row("lounge-pants-adult", {
    shape: "mens",
    sizes: ADULT,
    estimatedSizes: ["XS", "2X", "3X", "4X", "5X"],
    fits: ADULT_FITS(6),
    stitches: SC_HDC_SOON,
    defaultGauge: gauge(14, 16),
    sections: PANTS_SECTIONS,
  }),
  row("lounge-pants-kids", {
    shape: "kids",
    sizes: ["2T", "3T", "4T", "5T", "6", "7", "8", "10", "12", "14"],
    estimatedSizes: ["2T", "3T", "4T", "5T", "6", "7", "8", "10", "12", "14"],
    fits: ADULT_FITS(5),
    stitches: SC_HDC_SOON,
    defaultGauge: gauge(14, 16),
    sections: PANTS_SECTIONS,
  }),
  row("skirt-womens", {
    shape: "womens",
    sizes: ADULT_XL3,
    estimatedSizes: ADULT_XL3,
    fits: [fit("classic", 2)],
    stitches: SC,
    defaultGauge: gauge(14, 16),
    sections: SKIRT_SECTIONS,
  }),
  row("skirt-girls", {
    shape: "kids",
    sizes: GIRLS,
    estimatedSizes: GIRLS,
    fits: [fit("classic", 1.5)],
    stitches: SC,
    defaultGauge: gauge(14, 16),
    sections: SKIRT_SECTIONS,
  }),
  row("fit-flare-dress-womens", {
    shape: "womens",
    sizes: ADULT_XL3,
    estimatedSizes: ADULT_XL3,
    fits: [fit("classic", 1.5)],
    stitches: SC,
    defaultGauge: gauge(16, 20),
    sections: DRESS_SECTIONS,
  }),
  row("fit-flare-dress-girls", {
    shape: "kids",
    sizes: GIRLS,
    estimatedSizes: GIRLS,
    fits: [fit("classic", 2)],
    stitches: SC,
    defaultGauge: gauge(16, 20),
    sections: DRESS_SECTIONS,
  }),
  row("overalls-adult", {
    shape: "womens",
    sizes: ADULT_XL3,
    estimatedSizes: ADULT_XL3,
    fits: [fit("classic", 6)],
    stitches: SC,
    defaultGauge: gauge(14, 16),
    sections: OVERALLS_SECTIONS,
  }),
  row("overalls-kids", {
    shape: "kids",
    sizes: ["2T", "3T", "4T", "5T", "6", "7", "8", "10"],
    estimatedSizes: ["2T", "3T", "4T", "5T", "6", "7", "8", "10"],
    fits: [fit("classic", 4)],
    stitches: SC,
    defaultGauge: gauge(14, 16),
    sections: OVERALLS_SECTIONS,
  }),
  row("zip-hood-hoodie", {
    shape: "adult",
    sizes: ADULT,
    estimatedSizes: ["XS", "3X", "4X", "5X"],
    fits: [fit("classic", 6)],
    stitches: SC,
    defaultGauge: gauge(14, 16),
    sections: [
      own("body", "Navy", "#262940"),
      own("sleeves", "Cream", "#f6ddc5"),
      ...to("body", "hood", "mask", "pockets", "hem", "cuffs", "placket"),
      own("stripeA", "Red", "#aa1233"),
      ...to("sleeves", "stripeB", "letteringFill"),
      ...to("stripeA", "letteringOutline"),
    ],
  }),
]);

/** The table's row of a garment id, or undefined for an id it does not list. */
export function garmentTableRow(id: string): GarmentTableRow | undefined {
  return GARMENT_ENGINE_TABLE.find((entry) => entry.id === id);
}
