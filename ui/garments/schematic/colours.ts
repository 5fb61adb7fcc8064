// The colours of the schematic views. Colours come from remote settings,
// yarn records and files, so a drawing takes only #rrggbb and the CSS
// named colours: anything else (a url(…), var(…) or an expression) would
// let a drawing reach outside itself, and the body colour stands in.

const HEX = /^#[0-9a-fA-F]{6}$/;

const NAMED: ReadonlySet<string> = new Set(
  (
    "aliceblue antiquewhite aqua aquamarine azure beige bisque black blanchedalmond blue blueviolet brown " +
    "burlywood cadetblue chartreuse chocolate coral cornflowerblue cornsilk crimson cyan darkblue darkcyan " +
    "darkgoldenrod darkgray darkgreen darkgrey darkkhaki darkmagenta darkolivegreen darkorange darkorchid darkred " +
    "darksalmon darkseagreen darkslateblue darkslategray darkslategrey darkturquoise darkviolet deeppink " +
    "deepskyblue dimgray dimgrey dodgerblue firebrick floralwhite forestgreen fuchsia gainsboro ghostwhite gold " +
    "goldenrod gray green greenyellow grey honeydew hotpink indianred indigo ivory khaki lavender lavenderblush " +
    "lawngreen lemonchiffon lightblue lightcoral lightcyan lightgoldenrodyellow lightgray lightgreen lightgrey " +
    "lightpink lightsalmon lightseagreen lightskyblue lightslategray lightslategrey lightsteelblue lightyellow " +
    "lime limegreen linen magenta maroon mediumaquamarine mediumblue mediumorchid mediumpurple mediumseagreen " +
    "mediumslateblue mediumspringgreen mediumturquoise mediumvioletred midnightblue mintcream mistyrose moccasin " +
    "navajowhite navy oldlace olive olivedrab orange orangered orchid palegoldenrod palegreen paleturquoise " +
    "palevioletred papayawhip peachpuff peru pink plum powderblue purple rebeccapurple red rosybrown royalblue " +
    "saddlebrown salmon sandybrown seagreen seashell sienna silver skyblue slateblue slategray slategrey snow " +
    "springgreen steelblue tan teal thistle tomato turquoise violet wheat white whitesmoke yellow yellowgreen"
  ).split(" "),
);

export const isHexColour = (colour: string): boolean => HEX.test(colour);

/** A colour a drawing may use as it stands: #rrggbb or a CSS named colour. */
export const isSafeColour = (colour: unknown): colour is string =>
  typeof colour === "string" && (HEX.test(colour) || NAMED.has(colour.toLowerCase()));

/** The colour if it is safe, else the fallback. */
export const safeColour = (colour: unknown, fallback: string): string => (isSafeColour(colour) ? colour : fallback);

const channels = (hex: string): [number, number, number] =>
  [1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16)) as [number, number, number];
const hexOf = (rgb: readonly number[]) =>
  "#" +
  rgb
    .map((c) =>
      Math.max(0, Math.min(255, Math.round(c)))
        .toString(16)
        .padStart(2, "0"),
    )
    .join("");

/** Each channel times `factor`; a colour not #rrggbb unchanged. */
export const darken = (colour: string, factor: number): string =>
  isHexColour(colour) ? hexOf(channels(colour).map((c) => c * factor)) : colour;

/** Each channel moved `amount` of the way to 255; a colour not #rrggbb unchanged. */
export const lighten = (colour: string, amount: number): string =>
  isHexColour(colour) ? hexOf(channels(colour).map((c) => c + (255 - c) * amount)) : colour;

/** (0.3 R + 0.6 G + 0.1 B) / 255; 0.8 for a colour not #rrggbb. */
export function luminance(colour: string): number {
  if (!isHexColour(colour)) return 0.8;
  const [r, g, b] = channels(colour);
  return (0.3 * r + 0.6 * g + 0.1 * b) / 255;
}

/** The line colour drawn over a fill at strength `f`; over a colour not #rrggbb, the strong line colour. */
export function strokeOver(fill: string, f: number, strong: string): string {
  if (!isHexColour(fill)) return strong;
  return luminance(fill) < 0.45 ? lighten(fill, f + 0.1) : darken(fill, 1 - f);
}
