// The notes of the pieces of several sizes printed once: every line under
// the pieces and sizes that have it, leaving out what the document already
// prints and the drafted mirror notes.
import type { Pattern } from "../../document";
import { englishGarmentWording } from "../../garments";
import { field, recordOf } from "../garment/pieces";
import { sizeListText } from "./blocks";

/** The drafted notes that only say a piece is the mirror image of another. */
export function mirrorNotes(): ReadonlySet<string> {
  const text = englishGarmentWording.text;
  return new Set([text("note.mirror"), text("note.womensMirror")]);
}

const textField = (record: Readonly<Record<string, unknown>>, key: string): string => {
  const value = field(record, key);
  return typeof value === "string" ? value : "";
};

/** Where a chart's notes print: a garment piece's name and sizes, else the chart's title. */
function noteScope(chart: Pattern, sizeLabels: readonly string[] | undefined): string {
  const record = recordOf(chart);
  if (!record) return chart.meta.title;
  const sizes = sizeLabels ? sizeListText(sizeLabels) : textField(record, "size");
  return `${textField(record, "pieceName")} · ${sizes}`;
}

/**
 * The charts' note lines not yet printed, each once, grouped under the
 * scopes that have it (scopes joined by " · "), groups apart by an empty line.
 */
export function mergePieceNotes(charts: readonly Pattern[], printed: string, sizeLabels?: readonly string[]): string {
  const mirror = mirrorNotes();
  const owners = new Map<string, string[]>();
  for (const chart of charts) {
    const scope = noteScope(chart, sizeLabels);
    for (const raw of chart.meta.notes.split(/\r\n|\r|\n/)) {
      const line = raw.trim();
      if (line === "" || printed.includes(line) || mirror.has(line)) continue;
      const scopes = owners.get(line) ?? [];
      if (!scopes.includes(scope)) scopes.push(scope);
      owners.set(line, scopes);
    }
  }
  const groups = new Map<string, string[]>();
  for (const [line, scopes] of owners) {
    const heading = scopes.join(" · ");
    groups.set(heading, [...(groups.get(heading) ?? []), line]);
  }
  return [...groups].map(([heading, lines]) => [heading, ...lines].join("\n")).join("\n\n");
}
