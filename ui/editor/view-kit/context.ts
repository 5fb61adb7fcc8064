import { createContext, useContext } from "react";
import type { CommandArgs } from "../../shell/commands";
import type { EditorCore } from "../core/core";
import type { EditorProps } from "../host/props";
import type { EditorLayout } from "./layout";

/** A key of a focused list (the layers list) and the command it runs. */
export interface ListKey {
  readonly key: string;
  /** With the platform's command modifier. */
  readonly mod?: boolean;
  readonly command: string;
}

/**
 * What every component inside the editor reads: the core (the views sit
 * above the features they show, so they take the core as the features do),
 * the host's props, the layout and the command entry points. The canvas
 * reads the controller facade too (`canvas/controller-context.ts`).
 */
export interface EditorContextValue {
  readonly core: EditorCore;
  readonly host: EditorProps;
  readonly layout: EditorLayout;
  /** Runs a command by id: through the registry while active, else the editor's own. */
  readonly run: (id: string, args?: CommandArgs) => void;
  /** The display text of a command's first shortcut that is not limited to platforms. */
  readonly shortcutLabel: (id: string) => string | undefined;
  /** The same shortcut in the form of `aria-keyshortcuts`. */
  readonly shortcutAria: (id: string) => string | undefined;
  /** Whether a command can run now, and the key of the reason when it cannot. */
  readonly commandState: (id: string) => {
    readonly enabled: boolean;
    readonly checked: boolean;
    readonly reasonKey?: string;
  };
  /** The layers list's keys, from the command table. */
  readonly layerListKeys: readonly ListKey[];
  /** The element floating menus are placed in. */
  readonly floatLayer: HTMLElement | null;
}

export const EditorContext = createContext<EditorContextValue | null>(null);

export function useEditor(): EditorContextValue {
  const value = useContext(EditorContext);
  if (!value) throw new Error("Editor components must render inside <Editor>");
  return value;
}
