// A page that asks the questions about unsaved work, for measuring their
// footers in a real browser. `?question=closeUnsaved|saveChanges&os=linux|windows`
// picks the question and the button order. Not part of the program.
import { createRoot } from "react-dom/client";
import { documentDialogs } from "../../shell/document-dialogs";
import { RecentsStore, RecoveryStore } from "../../app/persistence";
import { MemoryStorage } from "../../app/persistence/testing/memory-storage";
import { SHELL_TABLE_EN } from "../../shell/boot/shell-table";
import { DialogHost, OverlayStore } from "../../shell/overlays";
import type { Os } from "../../base/services/types";
import { createTranslator } from "../../shell/text";
import { themeById, THEME_TOKENS } from "../../shell/theme";

const kebab = (name: string) => name.replace(/[A-Z]/g, (c) => `-${c.toLowerCase()}`);
const linen = themeById("linen")!;
for (const token of THEME_TOKENS)
  document.documentElement.style.setProperty(`--color-${kebab(token)}`, linen.tokens[token]!);
document.body.style.cssText =
  "margin:0;font-family:system-ui,sans-serif;background:var(--color-bg);color:var(--color-ink)";

const query = new URLSearchParams(location.search);
const platform = (query.get("os") ?? "linux") as Os;
const t = createTranslator(SHELL_TABLE_EN);
const storage = new MemoryStorage(() => 0);
const overlays = new OverlayStore();
const deps = {
  recovery: new RecoveryStore({ storage, instanceId: "page" }),
  recents: new RecentsStore(storage),
  reopen: async () => {},
  t,
  platform,
};
createRoot(document.body.appendChild(document.createElement("div"))).render(
  <DialogHost store={overlays} dialogs={documentDialogs(deps)} />,
);
const name = "Autumn leaves over the old harbour wall";
if (query.get("question") === "saveChanges") {
  void overlays.confirmSaveChanges([
    { id: "a", name, isNew: false },
    { id: "b", name: "Harbour", isNew: true },
  ]);
} else {
  void overlays.confirmCloseUnsaved(name);
}
