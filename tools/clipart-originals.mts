// Our own clip-art subjects, each drawn once as shapes on a 64 × 64 box and
// written in three styles by tools/clipart-sets.mts: the shapes themselves
// (bold geometric, 64 × 64), the shapes sampled on a 17 × 17 grid drawn as
// diamonds in three folk colours, and the shapes sampled on a 22 × 22 grid
// drawn as one-unit squares in their own colours.

export type Shape =
  | { readonly kind: "circle"; readonly cx: number; readonly cy: number; readonly r: number; readonly fill: string }
  | {
      readonly kind: "ellipse";
      readonly cx: number;
      readonly cy: number;
      readonly rx: number;
      readonly ry: number;
      readonly fill: string;
    }
  | {
      readonly kind: "rect";
      readonly x: number;
      readonly y: number;
      readonly w: number;
      readonly h: number;
      readonly fill: string;
    }
  | { readonly kind: "polygon"; readonly points: readonly (readonly [number, number])[]; readonly fill: string };

export interface Subject {
  /** File name without ".svg". */
  readonly file: string;
  readonly name: string;
  readonly category: string;
  readonly tags: readonly string[];
  readonly shapes: readonly Shape[];
}

const circle = (cx: number, cy: number, r: number, fill: string): Shape => ({ kind: "circle", cx, cy, r, fill });
const ellipse = (cx: number, cy: number, rx: number, ry: number, fill: string): Shape => ({
  kind: "ellipse",
  cx,
  cy,
  rx,
  ry,
  fill,
});
const rect = (x: number, y: number, w: number, h: number, fill: string): Shape => ({ kind: "rect", x, y, w, h, fill });
const poly = (fill: string, ...flat: number[]): Shape => ({
  kind: "polygon",
  points: Array.from({ length: flat.length / 2 }, (_, i) => [flat[2 * i], flat[2 * i + 1]] as const),
  fill,
});
const heart = (cx: number, cy: number, s: number, fill: string): Shape[] => [
  circle(cx - s / 2, cy - s / 4, s / 2, fill),
  circle(cx + s / 2, cy - s / 4, s / 2, fill),
  poly(fill, cx - s * 0.97, cy - s * 0.05, cx + s * 0.97, cy - s * 0.05, cx, cy + s),
];
/** A star of `n` points around (cx, cy). */
const star = (cx: number, cy: number, outer: number, inner: number, fill: string, n = 5): Shape => {
  const flat: number[] = [];
  for (let i = 0; i < n * 2; i++) {
    const r = i % 2 === 0 ? outer : inner;
    const a = -Math.PI / 2 + (i * Math.PI) / n;
    flat.push(Math.round((cx + r * Math.cos(a)) * 10) / 10, Math.round((cy + r * Math.sin(a)) * 10) / 10);
  }
  return poly(fill, ...flat);
};
/** Petals around a centre. */
const petals = (cx: number, cy: number, d: number, r: number, n: number, fill: string): Shape[] =>
  Array.from({ length: n }, (_, i) => {
    const a = (i * 2 * Math.PI) / n;
    return circle(Math.round((cx + d * Math.cos(a)) * 10) / 10, Math.round((cy + d * Math.sin(a)) * 10) / 10, r, fill);
  });

const RED = "#d7263d";
const PINK = "#f49cbb";
const ROSE = "#e4577e";
const YELLOW = "#f6c945";
const ORANGE = "#f28c28";
const GREEN = "#3c9a4e";
const LEAF = "#7cc26b";
const BLUE = "#3f7cc9";
const SKY = "#9ccbee";
const NAVY = "#243b6b";
const BROWN = "#8a5a3b";
const TAN = "#d9a877";
const WHITE = "#ffffff";
const CREAM = "#f7ecd0";
const GREY = "#9aa3ad";
const DARK = "#2b2b33";
const PURPLE = "#8e6cc8";
const LILAC = "#c9b3ec";

export const SUBJECTS: readonly Subject[] = [
  // Baby
  {
    file: "bottle",
    name: "Bottle",
    category: "baby",
    tags: ["bottle", "milk", "baby", "feeding"],
    shapes: [
      rect(24, 6, 16, 8, PINK),
      rect(22, 14, 20, 6, ROSE),
      rect(20, 20, 24, 38, SKY),
      rect(20, 42, 24, 16, WHITE),
    ],
  },
  {
    file: "rattle",
    name: "Rattle",
    category: "baby",
    tags: ["rattle", "toy", "baby"],
    shapes: [
      circle(24, 24, 16, YELLOW),
      circle(24, 24, 8, ORANGE),
      poly(BLUE, 34, 34, 40, 30, 58, 52, 52, 58),
      circle(55, 55, 6, BLUE),
    ],
  },
  {
    file: "pram",
    name: "Pram",
    category: "baby",
    tags: ["pram", "buggy", "stroller", "baby"],
    shapes: [
      poly(BLUE, 10, 28, 34, 28, 34, 8, 22, 10, 12, 18),
      rect(10, 28, 44, 14, NAVY),
      poly(NAVY, 54, 28, 60, 16, 62, 18, 57, 30),
      circle(18, 50, 7, DARK),
      circle(46, 50, 7, DARK),
      circle(18, 50, 3, GREY),
      circle(46, 50, 3, GREY),
    ],
  },
  {
    file: "onesie",
    name: "Onesie",
    category: "baby",
    tags: ["onesie", "bodysuit", "clothes", "baby"],
    shapes: [
      poly(
        SKY,
        20,
        8,
        26,
        8,
        32,
        14,
        38,
        8,
        44,
        8,
        58,
        20,
        50,
        28,
        44,
        24,
        44,
        44,
        38,
        56,
        26,
        56,
        20,
        44,
        20,
        24,
        14,
        28,
        6,
        20,
      ),
      rect(28, 50, 8, 6, WHITE),
      circle(32, 26, 2, WHITE),
      circle(32, 34, 2, WHITE),
    ],
  },
  {
    file: "bib",
    name: "Bib",
    category: "baby",
    tags: ["bib", "feeding", "baby"],
    shapes: [circle(32, 38, 22, PINK), circle(32, 14, 12, WHITE), ...heart(32, 40, 8, RED)],
  },
  {
    file: "duck",
    name: "Bath duck",
    category: "baby",
    tags: ["duck", "bath", "toy", "baby"],
    shapes: [
      ellipse(30, 44, 24, 12, YELLOW),
      circle(40, 22, 12, YELLOW),
      poly(ORANGE, 50, 20, 62, 24, 50, 28),
      circle(42, 19, 2, DARK),
    ],
  },
  {
    file: "teddy",
    name: "Teddy bear",
    category: "baby",
    tags: ["teddy", "bear", "toy", "baby"],
    shapes: [
      circle(16, 16, 8, BROWN),
      circle(48, 16, 8, BROWN),
      circle(32, 34, 22, BROWN),
      ellipse(32, 42, 10, 8, TAN),
      circle(24, 28, 3, DARK),
      circle(40, 28, 3, DARK),
      ellipse(32, 39, 4, 3, DARK),
    ],
  },
  {
    file: "dummy",
    name: "Dummy",
    category: "baby",
    tags: ["dummy", "pacifier", "soother", "baby"],
    shapes: [ellipse(32, 36, 24, 12, BLUE), circle(32, 36, 6, SKY), ellipse(32, 18, 8, 10, YELLOW)],
  },
  {
    file: "sock",
    name: "Baby sock",
    category: "baby",
    tags: ["sock", "bootie", "clothes", "baby"],
    shapes: [
      rect(22, 6, 18, 8, WHITE),
      rect(22, 14, 18, 28, LILAC),
      ellipse(34, 46, 22, 12, LILAC),
      circle(50, 48, 6, PURPLE),
    ],
  },
  {
    file: "block",
    name: "Letter block",
    category: "baby",
    tags: ["block", "letter", "toy", "baby"],
    shapes: [
      rect(8, 8, 48, 48, RED),
      rect(14, 14, 36, 36, WHITE),
      poly(BLUE, 22, 46, 29, 18, 35, 18, 42, 46, 36, 46, 32, 28, 28, 46),
      rect(26, 36, 12, 4, BLUE),
    ],
  },
  {
    file: "moon",
    name: "Sleepy moon",
    category: "baby",
    tags: ["moon", "night", "sleep", "baby"],
    shapes: [
      rect(4, 4, 56, 56, NAVY),
      circle(28, 34, 20, YELLOW),
      circle(38, 26, 18, NAVY),
      star(48, 46, 7, 3, YELLOW),
    ],
  },
  {
    file: "mitten",
    name: "Mitten",
    category: "baby",
    tags: ["mitten", "glove", "clothes", "baby"],
    shapes: [
      ellipse(34, 26, 16, 20, RED),
      ellipse(16, 30, 6, 10, RED),
      rect(18, 42, 32, 16, WHITE),
      rect(18, 46, 32, 4, RED),
    ],
  },
  {
    file: "balloon",
    name: "Balloon",
    category: "baby",
    tags: ["balloon", "party", "baby"],
    shapes: [
      ellipse(32, 24, 18, 20, BLUE),
      poly(BLUE, 28, 43, 36, 43, 32, 48),
      rect(31, 48, 2, 14, GREY),
      circle(26, 18, 4, SKY),
    ],
  },
  // Nature
  {
    file: "sun",
    name: "Sun",
    category: "nature",
    tags: ["sun", "sunny", "weather"],
    shapes: [star(32, 32, 30, 18, ORANGE, 12), circle(32, 32, 16, YELLOW)],
  },
  {
    file: "cloud",
    name: "Cloud",
    category: "nature",
    tags: ["cloud", "sky", "weather"],
    shapes: [circle(22, 36, 12, SKY), circle(36, 28, 16, SKY), circle(48, 38, 10, SKY), rect(14, 38, 40, 10, SKY)],
  },
  {
    file: "tree",
    name: "Tree",
    category: "nature",
    tags: ["tree", "oak", "forest"],
    shapes: [
      rect(28, 38, 8, 22, BROWN),
      circle(32, 24, 18, GREEN),
      circle(20, 32, 10, GREEN),
      circle(44, 32, 10, GREEN),
    ],
  },
  {
    file: "leaf",
    name: "Leaf",
    category: "nature",
    tags: ["leaf", "plant", "green"],
    shapes: [poly(LEAF, 8, 56, 14, 24, 32, 8, 56, 8, 52, 36, 36, 52), poly(GREEN, 8, 56, 12, 56, 50, 14, 48, 12)],
  },
  {
    file: "mountain",
    name: "Mountain",
    category: "nature",
    tags: ["mountain", "peak", "hills"],
    shapes: [
      poly(GREY, 2, 56, 26, 12, 50, 56),
      poly(WHITE, 19, 25, 26, 12, 33, 25, 26, 30),
      poly(GREEN, 30, 56, 46, 28, 62, 56),
    ],
  },
  {
    file: "raindrop",
    name: "Raindrop",
    category: "nature",
    tags: ["rain", "drop", "water", "weather"],
    shapes: [poly(BLUE, 32, 4, 48, 34, 16, 34), circle(32, 40, 16, BLUE), circle(26, 40, 4, SKY)],
  },
  {
    file: "snowflake",
    name: "Snowflake",
    category: "nature",
    tags: ["snowflake", "snow", "winter"],
    shapes: [star(32, 32, 28, 8, SKY, 6), star(32, 32, 16, 8, BLUE, 6), circle(32, 32, 5, WHITE)],
  },
  {
    file: "rainbow",
    name: "Rainbow",
    category: "nature",
    tags: ["rainbow", "sky", "colours", "weather"],
    shapes: [
      circle(32, 50, 28, RED),
      circle(32, 50, 23, ORANGE),
      circle(32, 50, 18, YELLOW),
      circle(32, 50, 13, GREEN),
      circle(32, 50, 8, WHITE),
      rect(0, 50, 64, 14, WHITE),
    ],
  },
  // Flowers
  {
    file: "tulip",
    name: "Tulip",
    category: "flowers",
    tags: ["tulip", "flower", "spring"],
    shapes: [
      rect(30, 30, 4, 30, GREEN),
      poly(LEAF, 32, 56, 16, 38, 22, 36),
      poly(RED, 18, 10, 25, 18, 32, 8, 39, 18, 46, 10, 46, 24, 32, 34, 18, 24),
    ],
  },
  {
    file: "daisy",
    name: "Daisy",
    category: "flowers",
    tags: ["daisy", "flower", "meadow"],
    shapes: [...petals(32, 30, 14, 8, 8, WHITE), circle(32, 30, 8, YELLOW), rect(30, 44, 4, 18, GREEN)],
  },
  {
    file: "sunflower",
    name: "Sunflower",
    category: "flowers",
    tags: ["sunflower", "flower", "summer"],
    shapes: [rect(30, 40, 4, 22, GREEN), star(32, 26, 24, 14, YELLOW, 12), circle(32, 26, 10, BROWN)],
  },
  {
    file: "rose",
    name: "Rose",
    category: "flowers",
    tags: ["rose", "flower", "love"],
    shapes: [
      rect(30, 36, 4, 26, GREEN),
      poly(LEAF, 32, 50, 46, 40, 44, 48),
      circle(32, 24, 16, ROSE),
      circle(32, 24, 10, RED),
      circle(34, 22, 4, ROSE),
    ],
  },
  {
    file: "bluebell",
    name: "Bluebell",
    category: "flowers",
    tags: ["bluebell", "flower", "woodland"],
    shapes: [
      poly(GREEN, 30, 60, 34, 60, 40, 10, 36, 10),
      poly(BLUE, 16, 20, 28, 20, 30, 34, 14, 34),
      poly(BLUE, 36, 36, 48, 36, 50, 50, 34, 50),
      poly(PURPLE, 30, 12, 38, 12, 40, 22, 28, 22),
    ],
  },
  {
    file: "posy",
    name: "Posy",
    category: "flowers",
    tags: ["posy", "bouquet", "flowers"],
    shapes: [
      poly(GREEN, 26, 60, 38, 60, 42, 34, 22, 34),
      circle(22, 24, 9, PINK),
      circle(42, 24, 9, YELLOW),
      circle(32, 14, 9, LILAC),
      circle(32, 30, 8, RED),
      poly(CREAM, 20, 40, 44, 40, 38, 50, 26, 50),
    ],
  },
  // Animals
  {
    file: "cat",
    name: "Cat",
    category: "animals",
    tags: ["cat", "kitten", "pet"],
    shapes: [
      poly(ORANGE, 12, 8, 26, 20, 14, 26),
      poly(ORANGE, 52, 8, 38, 20, 50, 26),
      circle(32, 36, 22, ORANGE),
      circle(24, 32, 3, DARK),
      circle(40, 32, 3, DARK),
      poly(PINK, 29, 40, 35, 40, 32, 44),
    ],
  },
  {
    file: "fish",
    name: "Fish",
    category: "animals",
    tags: ["fish", "sea", "pet"],
    shapes: [
      ellipse(28, 32, 22, 14, BLUE),
      poly(SKY, 46, 32, 62, 18, 62, 46),
      circle(18, 28, 3, WHITE),
      circle(18, 28, 1.5, DARK),
    ],
  },
  {
    file: "bird",
    name: "Bird",
    category: "animals",
    tags: ["bird", "robin", "garden"],
    shapes: [
      ellipse(30, 36, 22, 16, BROWN),
      circle(44, 24, 11, BROWN),
      circle(36, 40, 10, RED),
      poly(ORANGE, 54, 22, 62, 26, 54, 28),
      circle(46, 22, 2, DARK),
      rect(26, 50, 3, 10, DARK),
      rect(34, 50, 3, 10, DARK),
    ],
  },
  {
    file: "bunny",
    name: "Bunny",
    category: "animals",
    tags: ["bunny", "rabbit", "easter"],
    shapes: [
      ellipse(24, 16, 6, 14, GREY),
      ellipse(40, 16, 6, 14, GREY),
      ellipse(24, 16, 3, 10, PINK),
      ellipse(40, 16, 3, 10, PINK),
      circle(32, 40, 18, GREY),
      circle(26, 36, 3, DARK),
      circle(38, 36, 3, DARK),
      circle(32, 44, 3, PINK),
    ],
  },
  // Holidays
  {
    file: "christmas-tree",
    name: "Christmas tree",
    category: "holidays",
    tags: ["christmas", "tree", "winter"],
    shapes: [
      rect(28, 50, 8, 10, BROWN),
      poly(GREEN, 32, 8, 52, 50, 12, 50),
      star(32, 8, 7, 3, YELLOW),
      circle(26, 36, 3, RED),
      circle(38, 30, 3, BLUE),
      circle(40, 44, 3, YELLOW),
    ],
  },
  {
    file: "gift",
    name: "Gift",
    category: "holidays",
    tags: ["gift", "present", "birthday"],
    shapes: [
      rect(10, 24, 44, 34, RED),
      rect(8, 18, 48, 10, ROSE),
      rect(28, 18, 8, 40, YELLOW),
      circle(24, 14, 6, YELLOW),
      circle(40, 14, 6, YELLOW),
    ],
  },
  {
    file: "pumpkin",
    name: "Pumpkin",
    category: "holidays",
    tags: ["pumpkin", "halloween", "autumn"],
    shapes: [
      rect(30, 6, 5, 12, BROWN),
      ellipse(20, 38, 14, 20, ORANGE),
      ellipse(44, 38, 14, 20, ORANGE),
      ellipse(32, 38, 12, 22, YELLOW),
    ],
  },
  {
    file: "egg",
    name: "Easter egg",
    category: "holidays",
    tags: ["egg", "easter", "spring"],
    shapes: [ellipse(32, 34, 20, 26, LILAC), rect(12, 26, 40, 6, PINK), rect(12, 40, 40, 6, SKY)],
  },
  // Hearts
  {
    file: "heart",
    name: "Heart",
    category: "hearts",
    tags: ["heart", "love"],
    shapes: heart(32, 30, 24, RED),
  },
  {
    file: "two-hearts",
    name: "Two hearts",
    category: "hearts",
    tags: ["hearts", "love", "pair"],
    shapes: [...heart(24, 26, 16, ROSE), ...heart(42, 38, 16, RED)],
  },
  // Shapes and borders
  {
    file: "diamond",
    name: "Diamond",
    category: "shapes-borders",
    tags: ["diamond", "shape"],
    shapes: [poly(BLUE, 32, 4, 60, 32, 32, 60, 4, 32), poly(SKY, 32, 16, 48, 32, 32, 48, 16, 32)],
  },
  {
    file: "star",
    name: "Star",
    category: "shapes-borders",
    tags: ["star", "shape"],
    shapes: [star(32, 34, 30, 12, YELLOW)],
  },
];

/** Whether (x, y) lies inside the shape. */
export function inside(shape: Shape, x: number, y: number): boolean {
  switch (shape.kind) {
    case "circle":
      return (x - shape.cx) ** 2 + (y - shape.cy) ** 2 <= shape.r ** 2;
    case "ellipse":
      return ((x - shape.cx) / shape.rx) ** 2 + ((y - shape.cy) / shape.ry) ** 2 <= 1;
    case "rect":
      return x >= shape.x && x <= shape.x + shape.w && y >= shape.y && y <= shape.y + shape.h;
    case "polygon": {
      let hit = false;
      const p = shape.points;
      for (let i = 0, j = p.length - 1; i < p.length; j = i++) {
        const [xi, yi] = p[i];
        const [xj, yj] = p[j];
        if (yi > y !== yj > y && x < ((xj - xi) * (y - yi)) / (yj - yi) + xi) hit = !hit;
      }
      return hit;
    }
  }
}
