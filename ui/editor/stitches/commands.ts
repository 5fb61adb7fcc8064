import { blankUnmarkedCount, noStitchOf } from "../../document";
import { guarded, type Behaviours, type CommandBehaviour, type Rule } from "../gateway/behaviour";
import { editable } from "../gateway/conditions";
import type { EditorCore } from "../core/core";
import { noStitchAvailable } from "../tools/tools";
import {
  clearColorsUnderMarks,
  markBlankSquares,
  markOutsideSelectionNoStitch,
  markSelectionNoStitch,
} from "./no-stitch";

/** The chart may be edited and the rule holds. */
const both =
  (first: Rule, second: Rule): Rule =>
  () =>
    first() ?? second();

const rule =
  (holds: () => boolean, reasonKey: string): Rule =>
  () =>
    holds() ? null : reasonKey;

/** What the commands of the no-stitch marks do (shown only on crafts that have marks). */
export function noStitchBehaviours(core: EditorCore): Behaviours {
  const shown = { isVisible: () => noStitchAvailable(core) };
  const withSelection = both(
    editable(core),
    rule(() => core.doc.selection !== undefined, "cp.disabled.noSelection"),
  );
  const command = (extra: Rule, run: () => unknown): CommandBehaviour =>
    guarded(both(editable(core), extra), () => void run(), shown);
  return {
    "noStitch.markOutsideSelection": guarded(withSelection, () => void markOutsideSelectionNoStitch(core), shown),
    "noStitch.markSelection": guarded(withSelection, () => void markSelectionNoStitch(core), shown),
    "noStitch.clearUnder": command(
      rule(() => (noStitchOf(core.pattern)?.count ?? 0) > 0, "cp.disabled.noMarks"),
      () => clearColorsUnderMarks(core),
    ),
    "noStitch.markBlanks": command(
      rule(() => blankUnmarkedCount(core.pattern) > 0, "cp.disabled.noBlanks"),
      () => markBlankSquares(core),
    ),
  };
}
