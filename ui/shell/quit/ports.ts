// What the quit flow uses of `core`, typed by the calls it makes so the
// real documents manager, settings store and log fit as they are.
import type { Services, StorageGroup } from "../../base/services/types";

export interface QuitTab {
  readonly kind: string;
  readonly id: string;
  /** A chart tab's file; absent or null until the chart is first saved. */
  readonly path?: string | null;
}

export interface QuitDocuments {
  getSnapshot(): { readonly tabs: readonly QuitTab[] };
  prepareToQuit(): Promise<boolean>;
  resumeAfterQuit(): Promise<void>;
  isShutDownForQuit(): boolean;
  hasUnsavedWork(tabId: string): boolean;
  openPath(path: string, options: { readonly source: string }): Promise<string | null>;
  fileKey(path: string): string | Promise<string>;
}

type LogFields = Readonly<Record<string, string | number | boolean | null | undefined>>;

export interface QuitLog {
  info(event: string, fields?: LogFields): void;
  warn(event: string, fields?: LogFields): void;
  flush(): Promise<void>;
}

export interface QuitCore {
  readonly documents: QuitDocuments;
  readonly settings: { flush(): Promise<void> };
  readonly log: QuitLog;
  readonly services: Pick<Services, "relaunch"> & { readonly storage: StorageGroup };
}
