import type { MessageValues } from "../text";

/** The platforms the interface knows; the program's own build is "windows". */
export type Platform = "windows" | "macos" | "linux";

/** One keyboard shortcut of a command; omitted modifiers are false. */
export interface KeyShortcut {
  /** A letter, digit, punctuation key, "+", " " / "Space", or a key name ("F6", "ArrowLeft"). */
  readonly key: string;
  /** The platform's command modifier: Ctrl on Windows and Linux, Cmd on macOS. */
  readonly mod?: boolean;
  /** The Control key itself on every platform. */
  readonly ctrl?: boolean;
  readonly shift?: boolean;
  readonly alt?: boolean;
  /** The shortcut exists only on these platforms. */
  readonly platforms?: readonly Platform[];
}

/** A catalogue key with its values, standing in for a label key. */
export interface LabelRef {
  readonly key: string;
  readonly vars?: MessageValues;
}

export type CommandArgs = Readonly<Record<string, unknown>>;

export type CommandGroup =
  | "file"
  | "edit"
  | "app"
  | "view"
  | "palette"
  | "chart"
  | "instructions"
  | "help"
  | "selection"
  | "tool";

/** One registration of a command. The registry never copies or changes it. */
export interface CommandDefinition {
  /** Dotted id, group first ("file.save"); equal ids stack, the last one wins. */
  readonly id: string;
  /** Catalogue key of the label; the text may carry one "&" mnemonic. */
  readonly labelKey: string;
  readonly hintKey?: string;
  readonly group?: CommandGroup;
  readonly icon?: string;
  /** Every entry triggers the command; the first that applies to the platform is shown. */
  readonly shortcuts?: readonly KeyShortcut[];
  readonly keywords?: readonly string[];
  readonly contexts?: readonly string[];
  readonly contextOnly?: boolean;
  /** Never listed; its shortcuts still work. */
  readonly hidden?: boolean;
  /** Its shortcuts also fire on key auto-repeat. */
  readonly repeat?: boolean;
  /** Belongs to Advanced mode. */
  readonly advanced?: boolean;
  readonly isVisible?: () => boolean;
  readonly isEnabled?: () => boolean;
  /** Present only on toggles. */
  readonly isChecked?: () => boolean;
  readonly disabledReasonKey?: () => string | null;
  readonly dynamicLabel?: () => LabelRef | null;
  readonly run: (args?: CommandArgs) => unknown;
}

/** A command as menus, the palette and buttons show it. */
export interface CommandView {
  readonly id: string;
  /** The label without its "&" marker. */
  readonly label: string;
  /** Index of the mnemonic letter in `label`; −1 when none, and always on macOS. */
  readonly mnemonicIndex: number;
  readonly hint: string | null;
  readonly shortcut: string | null;
  readonly ariaShortcut: string | null;
  readonly enabled: boolean;
  /** Absent when the command is no toggle. */
  readonly checked?: boolean;
  /** Why the command is disabled; null while it is enabled. */
  readonly reason: string | null;
  readonly advanced: boolean;
  readonly icon: string | undefined;
}

export interface CommandRegistry {
  /** Pushes each definition onto its id's stack and notifies at once; answers the unregister function. */
  register(definitions: readonly CommandDefinition[]): () => void;
  /** Runs the top registration; false when it is missing, disabled or failed. */
  execute(id: string, args?: CommandArgs): Promise<boolean>;
  /** A hook called before every command's `run` (answering false stops that run); answers its remover. */
  beforeExecute(hook: () => void | boolean): () => void;
  get(id: string): CommandDefinition | undefined;
  /** Serial of the top registration of `id`, 0 when none. */
  serialOf(id: string): number;
  /** The top registration of every id, in the order the ids entered; the same frozen list per version. */
  list(): readonly CommandDefinition[];
  subscribe(listener: () => void): () => void;
  /** Queues one notification for the end of the current task. */
  notifyStateChanged(): void;
  /** Number of notifications so far: the registry's snapshot for readers. */
  readonly version: number;
}

export interface CommandRegistryOptions {
  /** Told of a throwing predicate or action during `execute`, and of a throwing listener ("registry.listener"). */
  readonly onError?: (id: string, error: unknown) => void;
}
