// The jacket's golden record: for every size at its defaults, drafted as
// worn, each piece's grid and rows with a digest of the whole piece record,
// so that any change to a drafted jacket shows. golden.json holds it;
// update-golden.ts writes it again and prints what changed.
import { mensJacketEngine } from "../engine";
import { MENS_JACKET_TABLE } from "../table";

export interface GoldenPiece {
  readonly cols: number;
  readonly rows: number;
  readonly rowCounts: readonly number[];
  /** SHA-256 of the piece record's JSON, in hexadecimal. */
  readonly digest: string;
}

export type JacketGolden = Readonly<Record<string, Readonly<Record<string, GoldenPiece>>>>;

async function sha256(text: string): Promise<string> {
  const digest = await crypto.subtle.digest("SHA-256", new TextEncoder().encode(text));
  return Array.from(new Uint8Array(digest), (byte) => byte.toString(16).padStart(2, "0")).join("");
}

/** The golden record of the jacket as it drafts now. */
export async function jacketGolden(): Promise<JacketGolden> {
  const golden: Record<string, Record<string, GoldenPiece>> = {};
  for (const size of MENS_JACKET_TABLE.sizes) {
    const draft = mensJacketEngine.draft({ size, chartOrientation: "asWorn" });
    golden[size] = {};
    for (const piece of draft.pieces) {
      const { cols, rows, rowCounts } = piece;
      golden[size][piece.id] = { cols, rows, rowCounts, digest: await sha256(JSON.stringify(piece)) };
    }
  }
  return golden;
}

/** Every difference between two golden records, one line each. */
export function goldenChanges(before: JacketGolden, after: JacketGolden): string[] {
  const changes: string[] = [];
  const keys = (a: object, b: object) => [...new Set([...Object.keys(a), ...Object.keys(b)])];
  for (const size of keys(before, after)) {
    for (const id of keys(before[size] ?? {}, after[size] ?? {})) {
      const [was, is] = [before[size]?.[id], after[size]?.[id]];
      if (!was || !is) {
        changes.push(`${size} ${id}: ${was ? "gone" : "new"}`);
        continue;
      }
      if (was.cols !== is.cols || was.rows !== is.rows) {
        changes.push(`${size} ${id}: ${was.cols} × ${was.rows} → ${is.cols} × ${is.rows}`);
      }
      const rows = is.rowCounts.flatMap((count, i) => (count === was.rowCounts[i] ? [] : [i + 1]));
      if (rows.length > 0 || was.rowCounts.length !== is.rowCounts.length) {
        changes.push(
          `${size} ${id}: stitch counts of rows ${rows.slice(0, 12).join(", ")}${rows.length > 12 ? " …" : ""} changed`,
        );
      }
      if (was.digest !== is.digest) changes.push(`${size} ${id}: record changed`);
    }
  }
  return changes;
}

/** The record as golden.json keeps it: a piece a line's worth of fields, each row list on one line. */
export function goldenText(golden: JacketGolden): string {
  const sizes = Object.entries(golden).map(([size, pieces]) => {
    const lines = Object.entries(pieces).map(
      ([id, piece]) =>
        `    ${JSON.stringify(id)}: {"cols": ${piece.cols}, "rows": ${piece.rows}, "digest": ${JSON.stringify(piece.digest)},\n      "rowCounts": ${JSON.stringify(piece.rowCounts)}}`,
    );
    return `  ${JSON.stringify(size)}: {\n${lines.join(",\n")}\n  }`;
  });
  return `{\n${sizes.join(",\n")}\n}\n`;
}
