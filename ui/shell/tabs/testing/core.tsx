// Tests only: `core` around a documents manager stand-in whose calls are
// spies, wrapped in the providers the components read.
import type { ReactNode } from "react";
import { vi } from "vitest";
import type { Tab } from "../../../app/manager";
import { TooltipContext, type TooltipApi, type TooltipContent } from "../../components";
import { MODE_TEXT_EN } from "../../editing-mode";
import { CoreProvider } from "../../core/core-context";
import { ContextMenuHost } from "../../menus";
import { createTranslator, overlayTables, type TextTable } from "../../text";
import { TABS_TEXT_EN } from "../text.en";
import { shellCore, startTab, tabsSource } from "./fixtures";

export { chartTab, pdfTab, startTab } from "./fixtures";

/** The manager calls the shell makes, over a list of tabs the test arranges. */
export function fakeDocuments(tabs: readonly Tab[], activeId?: string | null) {
  const source = tabsSource(tabs, activeId);
  return Object.assign(source, {
    activate: vi.fn(source.activate),
    closeTab: vi.fn(async (_id: string) => true),
    closeOthers: vi.fn(async (_id: string) => undefined),
    rename: vi.fn(async (_id: string, _name: string) => true),
    openNewPattern: vi.fn(() => "start"),
    openPath: vi.fn(async (_path: string, _options?: { source?: string }) => "opened"),
    openWithPicker: vi.fn(async (_id?: string) => undefined),
    openBackup: vi.fn(async () => null),
    setNotice: vi.fn((_id: string, _notice: unknown) => undefined),
    saveNow: vi.fn(async (_id: string) => true),
    saveAs: vi.fn(async (_id: string) => true),
    saveChart: vi.fn(async (_id: string, _options?: { force?: boolean }) => true),
    resolveConflict: vi.fn(async (_id: string, _choice: string) => undefined),
    chooseChartsFolder: vi.fn(async () => null as string | null),
    chartsFolderProblem: null as unknown,
  });
}

export interface TestCoreOptions {
  readonly tabs?: readonly Tab[];
  readonly activeId?: string | null;
  readonly texts?: readonly TextTable[];
  readonly recents?: readonly { readonly path: string; readonly name: string }[];
  readonly inMemory?: boolean;
  readonly reveal?: ((path: string) => Promise<void>) | null;
}

export function testCore(options: TestCoreOptions = {}) {
  const documents = fakeDocuments(options.tabs ?? [startTab()], options.activeId);
  const t = createTranslator(overlayTables(MODE_TEXT_EN, TABS_TEXT_EN, ...(options.texts ?? [])));
  const parts = shellCore({
    t,
    documents,
    recents: options.recents,
    files: { inMemory: options.inMemory ?? false, reveal: options.reveal ?? null, forgetAccess: async () => undefined },
  });
  const tooltips: TooltipContent[] = [];
  const record = (_anchor: HTMLElement, content: TooltipContent) => void tooltips.push(content);
  const tooltip: TooltipApi = {
    pointerEnter: record,
    pointerLeave: () => undefined,
    focus: record,
    hide: () => undefined,
    touchStart: () => undefined,
    touchMove: () => undefined,
    touchEnd: () => false,
  };
  const wrap = (children: ReactNode) => (
    <CoreProvider core={parts.core}>
      <TooltipContext.Provider value={tooltip}>
        {children}
        <ContextMenuHost core={parts.core} />
      </TooltipContext.Provider>
    </CoreProvider>
  );
  return { ...parts, documents, tooltips, wrap };
}
