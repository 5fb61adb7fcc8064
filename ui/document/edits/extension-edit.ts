import type { Pattern } from "../pattern/types";
import { composeEdits } from "./composite";
import { deepEqual } from "./fields-edit";
import { SwapEdit } from "./swap-edit";
import type { DocumentChange, DocumentCommand, DocumentEdit, DocumentState } from "./types";

export const FILET_YARN_KEY = "marrowlace.filetYarnKey";

const SETTINGS: readonly DocumentChange[] = [{ kind: "settings" }];

/**
 * One key of `extensions` set or removed (`undefined` = absent). Reverting
 * puts back the very value that was there, live view or stored form. The
 * edit reports a settings change unless `changes` says otherwise.
 */
export function extensionValueEdit(
  key: string,
  before: unknown,
  after: unknown,
  changes = SETTINGS,
): SwapEdit<unknown> {
  return new SwapEdit({
    before,
    after,
    changes,
    put: ({ pattern }, value) => {
      if (value === undefined) delete pattern.extensions[key];
      else pattern.extensions[key] = value;
    },
  });
}

/** New values per extension key; `undefined` removes the key. */
export type ExtensionValues = Readonly<Record<string, unknown>>;

/**
 * Edits for the keys whose value changes (not yet applied). The filet yarn
 * key is compared by plain equality, every other record by `deepEqual`; new
 * values are deep-copied so later changes by the caller do not reach them.
 */
export function extensionsEdit(pattern: Pattern, values: ExtensionValues): DocumentEdit | undefined {
  const edits: DocumentEdit[] = [];
  for (const [key, value] of Object.entries(values)) {
    const current = Object.prototype.hasOwnProperty.call(pattern.extensions, key) ? pattern.extensions[key] : undefined;
    const same = key === FILET_YARN_KEY ? current === value : deepEqual(current, value);
    if (same) continue;
    edits.push(extensionValueEdit(key, current, value === undefined ? undefined : structuredClone(value)));
  }
  return composeEdits(...edits);
}

/** `extensionsEdit`, applied. */
export function applyExtensions(state: DocumentState, values: ExtensionValues): DocumentEdit | undefined {
  const edit = extensionsEdit(state.pattern, values);
  edit?.reapply(state);
  return edit;
}

/** A command that sets feature records computed from the chart. */
export function setExtensionsCommand(
  type: string,
  label: string,
  compute: (pattern: Pattern) => ExtensionValues,
): DocumentCommand {
  return {
    type,
    label,
    apply: (state) => applyExtensions(state, compute(state.pattern)),
  };
}
