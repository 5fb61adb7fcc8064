// The makers' published thread charts that JEF and PEC files index by
// number. The colours are the charts' published sRGB approximations, not
// measured thread colours.
import type { EmbroideryThread } from "./types";

function chart(brand: string, rows: string): readonly (EmbroideryThread | undefined)[] {
  const threads: (EmbroideryThread | undefined)[] = [undefined];
  for (const row of rows.trim().split("\n")) {
    const [hex, code, ...name] = row.trim().split(" ");
    const v = Number.parseInt(hex, 16);
    threads.push({ rgb: { r: v >> 16, g: (v >> 8) & 255, b: v & 255 }, code, name: name.join(" "), brand });
  }
  return threads;
}

/** Janome's 78 JEF palette colours at positions 1 to 78; position 0 is "no thread". */
export const janomeThreadChart = chart(
  "Janome",
  `
  000000 002 Black
  ffffff 001 White
  ffff17 204 Yellow
  ff6600 203 Orange
  2f5933 219 Olive Green
  237336 226 Green
  65c2c8 217 Sky
  ab5a96 208 Purple
  f669a0 201 Pink
  ff0000 225 Red
  b1704e 214 Brown
  0b2f84 207 Blue
  e4c35d 003 Gold
  481a05 205 Dark Brown
  ac9cc7 209 Pale Violet
  fcf294 210 Pale Yellow
  f999b7 211 Pale Pink
  fab381 212 Peach
  c9a480 213 Beige
  970533 215 Wine Red
  a0b8cc 216 Pale Sky
  7fc21c 218 Yellow Green
  e5e5e5 220 Silver Gray
  889b9b 221 Gray
  98d6bd 227 Pale Aqua
  b2e1e3 228 Baby Blue
  368ba0 229 Powder Blue
  4f83ab 230 Bright Blue
  386a91 231 Slate Blue
  071650 232 Navy Blue
  f999a2 233 Salmon Pink
  f9676b 234 Coral
  e3311f 235 Burnt Orange
  e2a188 236 Cinnamon
  b59474 237 Umber
  e4cf99 238 Blond
  ffcb00 239 Sunflower
  e1add4 240 Orchid Pink
  c3007e 241 Peony Purple
  80004b 242 Burgundy
  540571 243 Royal Purple
  b10525 244 Cardinal Red
  cae0c0 245 Opal Green
  899856 246 Moss Green
  5c941a 247 Meadow Green
  003114 248 Dark Green
  5dae94 249 Aquamarine
  4cbf8f 250 Emerald Green
  007772 251 Peacock Green
  595b61 252 Dark Gray
  fffff2 253 Ivory White
  b15818 254 Hazel
  cb8a07 255 Toast
  986c80 256 Salmon
  98692d 257 Cocoa Brown
  4d3419 258 Sienna
  4c330b 259 Sepia
  33200a 260 Dark Sepia
  523a97 261 Violet Blue
  0d217e 262 Blue Ink
  1e77ac 263 Sola Blue
  b2dd53 264 Green Dust
  f33689 265 Crimson
  de649e 266 Floral Pink
  984161 267 Wine
  4c5612 268 Olive Drab
  4c881f 269 Meadow
  e4de79 270 Mustard
  cb8a1a 271 Yellow Ocher
  cba21c 272 Old Gold
  ff9805 273 Honey Dew
  fcb257 274 Tangerine
  ffe505 275 Canary Yellow
  f0331f 202 Vermilion
  1a842d 206 Bright Green
  386cae 222 Ocean Blue
  e3c4b4 223 Beige Gray
  e3ac81 224 Bamboo
`,
);

/** Brother's PEC thread chart, numbered 1 to 63 (the code is the number); position 0 is none. */
export const brotherThreadChart = chart(
  "Brother",
  `
  0e1f7c 1 Prussian Blue
  0a55a3 2 Blue
  008777 3 Teal Green
  4b6baf 4 Cornflower Blue
  ed171f 5 Red
  d15c00 6 Reddish Brown
  913697 7 Magenta
  e49acb 8 Light Lilac
  915fac 9 Lilac
  9ed67d 10 Mint Green
  e8a900 11 Deep Gold
  feba35 12 Orange
  ffff00 13 Yellow
  70bc1f 14 Lime Green
  ba9800 15 Brass
  a8a8a8 16 Silver
  7d6f00 17 Russet Brown
  ffffb3 18 Cream Brown
  4f5556 19 Pewter
  000000 20 Black
  0b3d91 21 Ultramarine
  770176 22 Royal Purple
  293133 23 Dark Gray
  2a1301 24 Dark Brown
  f64a8a 25 Deep Rose
  b27624 26 Light Brown
  fcbbc5 27 Salmon Pink
  fe370f 28 Vermillion
  f0f0f0 29 White
  6a1c8a 30 Violet
  a8ddc4 31 Seacrest
  2584bb 32 Sky Blue
  feb343 33 Pumpkin
  fff36b 34 Cream Yellow
  d0a660 35 Khaki
  d15400 36 Clay Brown
  66ba49 37 Leaf Green
  134a46 38 Peacock Blue
  878787 39 Gray
  d8ccc6 40 Warm Gray
  435607 41 Dark Olive
  fdd9de 42 Flesh Pink
  f993bc 43 Pink
  003822 44 Deep Green
  b2afd4 45 Lavender
  686ab0 46 Wisteria Violet
  efe3b9 47 Beige
  f73866 48 Carmine
  b54b64 49 Amber Red
  132b1a 50 Olive Green
  c70156 51 Dark Fuchsia
  fe9e32 52 Tangerine
  a8deeb 53 Light Blue
  00673e 54 Emerald Green
  4e2990 55 Purple
  2f7e20 56 Moss Green
  ffcccc 57 Flesh Pink
  ffd911 58 Harvest Gold
  095ba6 59 Electric Blue
  f0f970 60 Lemon Yellow
  e3f35b 61 Fresh Green
  ff9900 62 Orange
  fff08d 63 Cream Yellow
`,
);

/** The 29 colours a HUS colour list names by position 0 to 28, counted round (no "no thread" slot). */
export const husqvarnaColorList = chart(
  "Husqvarna Viking / Pfaff",
  `
  000000 026 Black
  0000e7 005 Blue
  00c600 002 Green
  ff0000 014 Red
  840084 008 Purple
  ffff00 020 Yellow
  848484 024 Grey
  8484e7 006 Light Blue
  00ff84 003 Light Green
  ff7b31 017 Orange
  ff8ca5 011 Pink
  845200 028 Brown
  ffffff 022 White
  000084 004 Dark Blue
  008400 001 Dark Green
  7b0000 013 Dark Red
  ff6384 015 Light Red
  522952 007 Dark Purple
  ff00ff 009 Light Purple
  ffde00 019 Dark Yellow
  ffff9c 021 Light Yellow
  525252 025 Dark Grey
  d6d6d6 023 Light Grey
  ff5208 016 Dark Orange
  ff9c5a 018 Light Orange
  ff52b5 010 Dark Pink
  ffc6de 012 Light Pink
  523100 027 Dark Brown
  b5a584 029 Light Brown
`,
).slice(1) as readonly EmbroideryThread[];
