import type { Rgb } from "../../base/vocabulary";
import { createNearestColorFinder, type NearestColorFinder, type PaletteEntry } from "../../document";

export type Translate = (key: string, values?: Readonly<Record<string, string | number>>) => string;

/** A colour the system names by itself: its catalogue id ("colorName." + id) and its colour. */
export interface BasicColorName {
  readonly id: string;
  readonly rgb: Rgb;
}

const named = (id: string, r: number, g: number, b: number): BasicColorName => ({ id, rgb: { r, g, b } });

/** The colours automatic names are taken from, in the order ties are broken. */
export const basicColorNames: readonly BasicColorName[] = [
  named("black", 20, 20, 20),
  named("charcoal", 64, 64, 64),
  named("gray", 128, 128, 128),
  named("silver", 192, 192, 192),
  named("white", 250, 250, 250),
  named("cream", 243, 234, 210),
  named("beige", 222, 205, 175),
  named("tan", 196, 160, 120),
  named("brown", 120, 72, 40),
  named("chocolate", 75, 45, 30),
  named("red", 200, 30, 35),
  named("burgundy", 115, 20, 40),
  named("coral", 240, 115, 95),
  named("pink", 240, 160, 190),
  named("dustyRose", 200, 140, 145),
  named("orange", 240, 130, 30),
  named("peach", 250, 195, 160),
  named("mustard", 205, 160, 40),
  named("yellow", 245, 215, 40),
  named("lemon", 250, 240, 140),
  named("olive", 120, 125, 40),
  named("sage", 160, 175, 140),
  named("green", 50, 150, 60),
  named("forest", 30, 80, 45),
  named("mint", 170, 225, 190),
  named("teal", 20, 125, 125),
  named("aqua", 90, 200, 210),
  named("skyBlue", 135, 190, 235),
  named("blue", 40, 90, 200),
  named("denim", 70, 100, 140),
  named("navy", 25, 35, 80),
  named("lavender", 185, 170, 220),
  named("purple", 110, 50, 150),
  named("plum", 95, 40, 75),
];

const STARTER_IDS = [
  "black",
  "gray",
  "white",
  "cream",
  "tan",
  "brown",
  "red",
  "burgundy",
  "pink",
  "orange",
  "mustard",
  "yellow",
  "sage",
  "green",
  "teal",
  "skyBlue",
  "blue",
  "navy",
  "lavender",
  "purple",
] as const;

/** The colours the editor's colour adder offers first. */
export const starterColors: readonly BasicColorName[] = STARTER_IDS.map(
  (id) => basicColorNames.find((c) => c.id === id)!,
);

/** English texts of the colour names, merged into the interface's catalogue. */
export const COLOR_NAME_TEXT_EN: Readonly<Record<string, string>> = {
  "colorName.black": "Black",
  "colorName.charcoal": "Charcoal",
  "colorName.gray": "Gray",
  "colorName.silver": "Silver",
  "colorName.white": "White",
  "colorName.cream": "Cream",
  "colorName.beige": "Beige",
  "colorName.tan": "Tan",
  "colorName.brown": "Brown",
  "colorName.chocolate": "Chocolate",
  "colorName.red": "Red",
  "colorName.burgundy": "Burgundy",
  "colorName.coral": "Coral",
  "colorName.pink": "Pink",
  "colorName.dustyRose": "Rose",
  "colorName.orange": "Orange",
  "colorName.peach": "Peach",
  "colorName.mustard": "Mustard",
  "colorName.yellow": "Yellow",
  "colorName.lemon": "Lemon",
  "colorName.olive": "Olive",
  "colorName.sage": "Sage",
  "colorName.green": "Green",
  "colorName.forest": "Forest",
  "colorName.mint": "Mint",
  "colorName.teal": "Teal",
  "colorName.aqua": "Aqua",
  "colorName.skyBlue": "Sky",
  "colorName.blue": "Blue",
  "colorName.denim": "Denim",
  "colorName.navy": "Navy",
  "colorName.lavender": "Lavender",
  "colorName.purple": "Purple",
  "colorName.plum": "Plum",
};

// Keys 1..34 stand for the names in order, so ties go to the earlier name.
let finder: NearestColorFinder<number> | undefined;
const nearestBasic = (rgb: Rgb): string => {
  finder ??= createNearestColorFinder(basicColorNames.map((c, i) => ({ key: i + 1, rgb: c.rgb })));
  return basicColorNames[finder.nearest(rgb).key - 1]?.id ?? "gray";
};

const fold = (name: string): string => name.trim().toLowerCase();

/**
 * The automatic name of a colour: the nearest basic colour's name, made
 * unique among the taken names (compared trimmed and case-insensitively)
 * by a number: "Red", "Red 2", "Red 3".
 */
export function nameColor(translate: Translate, rgb: Rgb, takenNames: Iterable<string>): string {
  const base = translate(`colorName.${nearestBasic(rgb)}`);
  const taken = new Set<string>();
  for (const name of takenNames) taken.add(fold(name));
  if (!taken.has(fold(base))) return base;
  for (let n = 2; ; n++) {
    const candidate = `${base} ${n}`;
    if (!taken.has(fold(candidate))) return candidate;
  }
}

/** Whether an entry still carries the name the system would give it: its own flag when set, else judged from its colour. */
export function isAutoColorName(translate: Translate, entry: PaletteEntry, palette: readonly PaletteEntry[]): boolean {
  if (entry.nameAuto !== undefined) return entry.nameAuto;
  const others = palette.filter((e) => e.key !== entry.key).map((e) => e.name);
  return nameColor(translate, entry.rgb, others) === entry.name;
}
