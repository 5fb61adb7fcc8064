import { useState } from "react";
import { stripMnemonic, type CommandRegistry, type Platform } from "../commands";
import { DialogFrame } from "../overlays";
import type { Translate } from "../text";
import { buildShortcutSheet, type SheetMenu } from "./shortcut-sheet";
import "./shortcuts.css";

export interface ShortcutsDialogProps {
  readonly registry: Pick<CommandRegistry, "get" | "list">;
  readonly menus: readonly SheetMenu[];
  readonly t: Translate;
  readonly platform: Platform;
  readonly close: () => void;
}

/** The keyboard shortcut sheet, built once when it opens. */
export function ShortcutsDialog({ registry, menus, t, platform, close }: ShortcutsDialogProps) {
  const [sections] = useState(() => buildShortcutSheet(registry, menus, t, platform));
  // The menu label's "…" says a dialog follows; the dialog's own title drops it.
  const title = stripMnemonic(t("cmd.shortcuts")).replace(/…$/, "");
  return (
    <DialogFrame title={title} size="lg" closeLabel={t("a11y.dialogClose")} onClose={close} dismissOnScrim>
      <div className="vq-shortcuts">
        {sections.map((section) => (
          <section key={section.title} className="vq-shortcuts__section">
            <h3 className="vq-shortcuts__title">{section.title}</h3>
            <dl className="vq-shortcuts__rows">
              {section.rows.map((row) => (
                <div key={row.id} className="vq-shortcuts__row" data-disabled={row.enabled ? undefined : ""}>
                  <dt>
                    {row.label}
                    {/* A disabled command's shortcut does nothing now; the sheet says so, and why. */}
                    {row.reason !== null && <span className="vq-shortcuts__reason">{row.reason}</span>}
                  </dt>
                  <dd>
                    <kbd className="vq-keycap" aria-label={row.ariaShortcut ?? undefined}>
                      {row.shortcut}
                    </kbd>
                  </dd>
                </div>
              ))}
            </dl>
          </section>
        ))}
      </div>
    </DialogFrame>
  );
}
