import type { PathCommand } from "../core/target";
import { arcToCommands } from "./arc";

type Token = string | number;

const COMMANDS = new Set("MLHVCSQTAZ");
const NUMBER = /-?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?/y;
const ARC_NUMBERS = 7;

function tokenise(d: string): Token[] {
  const tokens: Token[] = [];
  let i = 0;
  while (i < d.length) {
    const ch = d[i];
    if (ch === "," || /\s/.test(ch)) {
      i++;
    } else if (COMMANDS.has(ch.toUpperCase())) {
      tokens.push(ch);
      i++;
    } else {
      NUMBER.lastIndex = i;
      const match = NUMBER.exec(d);
      if (!match) throw new Error(`Bad path data near "${d.slice(i, i + 10)}"`);
      tokens.push(Number(match[0]));
      i = NUMBER.lastIndex;
    }
  }
  return tokens;
}

/**
 * Reads SVG path data into absolute M, L, C and Z commands that every print
 * target can replay: relative commands are resolved, H and V become lines,
 * smooth and quadratic curves become cubics and arcs are cut into cubics.
 * Bad data is a thrown error; nothing is returned for it.
 */
export function parseSymbolPath(d: string): PathCommand[] {
  const tokens = tokenise(d);
  const out: PathCommand[] = [];
  let pos = 0;
  let letter = "";
  let x = 0;
  let y = 0;
  let startX = 0;
  let startY = 0;
  // The last cubic's second control point and the last quadratic's control point, for S and T.
  let cubic: [number, number] | null = null;
  let quad: [number, number] | null = null;

  const num = (): number => {
    const t = tokens[pos];
    if (typeof t !== "number") throw new Error("Path data: expected a number");
    pos++;
    return t;
  };
  const quadratic = (qx: number, qy: number, ex: number, ey: number): void => {
    out.push({
      c: "C",
      x1: x + (2 / 3) * (qx - x),
      y1: y + (2 / 3) * (qy - y),
      x2: ex + (2 / 3) * (qx - ex),
      y2: ey + (2 / 3) * (qy - ey),
      x: ex,
      y: ey,
    });
  };

  while (pos < tokens.length) {
    const token = tokens[pos];
    if (typeof token === "string") {
      letter = token;
      pos++;
    } else if (letter === "") {
      throw new Error(
        out.length === 0 ? "Path data must start with a command" : "Path data: a number after Z has no command",
      );
    }
    const upper = letter.toUpperCase();
    const rel = letter !== upper;
    const ox = rel ? x : 0;
    const oy = rel ? y : 0;
    let nextCubic: [number, number] | null = null;
    let nextQuad: [number, number] | null = null;
    switch (upper) {
      case "M":
        x = ox + num();
        y = oy + num();
        startX = x;
        startY = y;
        out.push({ c: "M", x, y });
        // Further pairs are line-tos of the same kind.
        letter = rel ? "l" : "L";
        break;
      case "L":
        x = ox + num();
        y = oy + num();
        out.push({ c: "L", x, y });
        break;
      case "H":
        x = ox + num();
        out.push({ c: "L", x, y });
        break;
      case "V":
        y = oy + num();
        out.push({ c: "L", x, y });
        break;
      case "C": {
        const [x1, y1, x2, y2, ex, ey] = [ox + num(), oy + num(), ox + num(), oy + num(), ox + num(), oy + num()];
        out.push({ c: "C", x1, y1, x2, y2, x: ex, y: ey });
        nextCubic = [x2, y2];
        [x, y] = [ex, ey];
        break;
      }
      case "S": {
        const [x2, y2, ex, ey] = [ox + num(), oy + num(), ox + num(), oy + num()];
        const [x1, y1] = cubic ? [2 * x - cubic[0], 2 * y - cubic[1]] : [x, y];
        out.push({ c: "C", x1, y1, x2, y2, x: ex, y: ey });
        nextCubic = [x2, y2];
        [x, y] = [ex, ey];
        break;
      }
      case "Q": {
        const [qx, qy, ex, ey] = [ox + num(), oy + num(), ox + num(), oy + num()];
        quadratic(qx, qy, ex, ey);
        nextQuad = [qx, qy];
        [x, y] = [ex, ey];
        break;
      }
      case "T": {
        const [ex, ey] = [ox + num(), oy + num()];
        const last: [number, number] | null = quad;
        const qx: number = last ? 2 * x - last[0] : x;
        const qy: number = last ? 2 * y - last[1] : y;
        quadratic(qx, qy, ex, ey);
        nextQuad = [qx, qy];
        [x, y] = [ex, ey];
        break;
      }
      case "A": {
        const args: number[] = [];
        while (args.length < ARC_NUMBERS && typeof tokens[pos] === "number") args.push(tokens[pos++] as number);
        if (args.length < ARC_NUMBERS) throw new Error("Path data: arc needs 7 numbers");
        const [rx, ry, rotation, large, sweep, ex, ey] = args;
        const end = { x: ox + ex, y: oy + ey };
        out.push(...arcToCommands(x, y, { rx, ry, rotation, largeArc: large !== 0, sweep: sweep !== 0, ...end }));
        ({ x, y } = end);
        break;
      }
      default: // Z
        out.push({ c: "Z" });
        x = startX;
        y = startY;
        // Z takes no numbers; a number after it has no command to continue.
        letter = "";
        break;
    }
    cubic = nextCubic;
    quad = nextQuad;
  }
  return out;
}
