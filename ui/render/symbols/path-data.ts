/**
 * Symbol path data: absolute M, L, H, V, A and Z only. The library builds
 * shapes from a few primitives and turns or mirrors them; H and V are read
 * as lines.
 */
export type PathCommand =
  | { readonly op: "M" | "L"; readonly x: number; readonly y: number }
  | {
      readonly op: "A";
      readonly rx: number;
      readonly ry: number;
      readonly rotation: number;
      readonly large: 0 | 1;
      readonly sweep: 0 | 1;
      readonly x: number;
      readonly y: number;
    }
  | { readonly op: "Z" };

const TOKEN = /([MLHVAZ])|(-?\d*\.?\d+(?:e-?\d+)?)/gi;

/** Reads path text of the supported commands; throws a SyntaxError on anything else. */
export function parsePath(d: string): PathCommand[] {
  const tokens = [...d.matchAll(TOKEN)].map((m) => m[0]);
  if (d.replace(TOKEN, "").replace(/[\s,]/g, "") !== "") throw new SyntaxError("unsupported path text: " + d);
  const out: PathCommand[] = [];
  let i = 0;
  let x = 0;
  let y = 0;
  const num = (): number => {
    const n = Number(tokens[i++]);
    if (!Number.isFinite(n)) throw new SyntaxError("number expected in path: " + d);
    return n;
  };
  while (i < tokens.length) {
    const op = tokens[i++].toUpperCase();
    switch (op) {
      case "M":
      case "L":
        x = num();
        y = num();
        out.push({ op, x, y });
        break;
      case "H":
        x = num();
        out.push({ op: "L", x, y });
        break;
      case "V":
        y = num();
        out.push({ op: "L", x, y });
        break;
      case "A": {
        const rx = num();
        const ry = num();
        const rotation = num();
        const large = num() ? 1 : 0;
        const sweep = num() ? 1 : 0;
        x = num();
        y = num();
        out.push({ op: "A", rx, ry, rotation, large, sweep, x, y });
        break;
      }
      case "Z":
        out.push({ op: "Z" });
        break;
      default:
        throw new SyntaxError("unsupported path command " + op);
    }
  }
  return out;
}

const fmt = (n: number): string => String(Math.round(n * 100) / 100);

export function formatPath(commands: readonly PathCommand[]): string {
  return commands
    .map((c) => {
      if (c.op === "Z") return "Z";
      if (c.op === "A")
        return `A${fmt(c.rx)} ${fmt(c.ry)} ${fmt(c.rotation)} ${c.large} ${c.sweep} ${fmt(c.x)} ${fmt(c.y)}`;
      return `${c.op}${fmt(c.x)} ${fmt(c.y)}`;
    })
    .join("");
}

/**
 * Moves every point of a path; `mirrors` says whether the map reverses
 * orientation (arcs then sweep the other way). Arcs must be circular.
 */
export function mapPath(
  commands: readonly PathCommand[],
  map: (x: number, y: number) => [number, number],
  mirrors: boolean,
): PathCommand[] {
  return commands.map((c) => {
    if (c.op === "Z") return c;
    const [x, y] = map(c.x, c.y);
    if (c.op === "A") return { ...c, x, y, sweep: mirrors ? ((1 - c.sweep) as 0 | 1) : c.sweep };
    return { ...c, x, y };
  });
}

/** Quarter turns clockwise about the centre of the 100-unit box; no turn leaves the text as it is. */
export const turn = (d: string, quarters: number): string =>
  ((quarters % 4) + 4) % 4 === 0
    ? d
    : formatPath(
        mapPath(
          parsePath(d),
          (x, y) => {
            let p: [number, number] = [x, y];
            for (let i = 0; i < ((quarters % 4) + 4) % 4; i++) p = [100 - p[1], p[0]];
            return p;
          },
          false,
        ),
      );

/** Mirrored left to right. */
export const mirrorX = (d: string): string => formatPath(mapPath(parsePath(d), (x, y) => [100 - x, y], true));
