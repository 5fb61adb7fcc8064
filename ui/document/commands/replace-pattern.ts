import { SwapEdit } from "../edits/swap-edit";
import type { CommandContext, DocumentChange, DocumentCommand, DocumentState } from "../edits/types";
import { readNoStitch } from "../features/no-stitch/record";
import { maxKeyInUse } from "../pattern/queries";
import { PATTERN_FIELDS, type Pattern } from "../pattern/types";

type Members = Partial<Record<(typeof PATTERN_FIELDS)[number], unknown>>;

function takeMembers(pattern: Pattern): Members {
  const out: Members = {};
  for (const field of PATTERN_FIELDS) {
    if (Object.prototype.hasOwnProperty.call(pattern, field)) out[field] = pattern[field];
  }
  return out;
}

function putMembers(pattern: Pattern, members: Members): void {
  const record = pattern as unknown as Record<string, unknown>;
  for (const field of PATTERN_FIELDS) {
    if (Object.prototype.hasOwnProperty.call(members, field)) record[field] = members[field];
    else delete record[field];
  }
}

const WHOLE_CHART: readonly DocumentChange[] = [
  { kind: "grid" },
  { kind: "palette" },
  { kind: "meta" },
  { kind: "settings" },
  { kind: "selection" },
];

/** Every top-level member of the chart put in; the selection is dropped. */
function putWholePattern(state: DocumentState, members: Members): void {
  putMembers(state.pattern, members);
  state.selection = undefined;
}

/**
 * Replaces the whole chart by a copy of another record (the other version of
 * a changed file, the version as opened, recovered work) as one undoable
 * step. The document is told of every key the new record uses, so keys it
 * hands out later never repeat one of them.
 */
export function replacePatternCommand(record: Pattern, type: string, label: string): DocumentCommand {
  const copy = structuredClone(record);
  return {
    type,
    label,
    apply(state: DocumentState, context: CommandContext) {
      const replacement = structuredClone(copy);
      const edit = new SwapEdit({
        before: takeMembers(state.pattern),
        after: takeMembers(replacement),
        put: putWholePattern,
        changes: WHOLE_CHART,
        structural: true,
      });
      edit.reapply(state);
      readNoStitch(state.pattern);
      context.notePaletteKey(maxKeyInUse(state.pattern));
      return edit;
    },
  };
}
