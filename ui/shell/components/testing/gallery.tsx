// A page of every shared control, the dialog frame, toasts and key dispatch,
// for checks in a real browser. Not part of the program.
import { useRef, useState } from "react";
import { createRoot } from "react-dom/client";
import { createCommandRegistry } from "../../commands/registry";
import { advancedBlockedHandler, currentUiMode, modeToggleCommand } from "../../editing-mode/mode";
import { createKeyDispatcher } from "../../keys/dispatcher";
import { moveFocusToRegion } from "../../keys/regions";
import { ShortcutsDialog } from "../../keys/ShortcutsDialog";
import { ComingSoonDialog } from "../../overlays/ComingSoonDialog";
import { DialogFrame } from "../../overlays/DialogFrame";
import { OverlayLayer, OverlayProvider } from "../../overlays/OverlayLayer";
import { OverlayStore } from "../../overlays/store";
import { createTranslator } from "../../text";
import { EN_TABLE } from "../../boot/en-table";
import { themeById, THEME_TOKENS } from "../../theme";
import { Button, PrimaryButton } from "../Button";
import { Card } from "../Card";
import { Disclosure } from "../Disclosure";
import { fitColumns } from "../fit-columns";
import { Field } from "../Field";
import { IconButton } from "../IconButton";
import { ScrollRegion } from "../ScrollRegion";
import { SegmentedControl } from "../SegmentedControl";
import { Slider } from "../Slider";
import { BetaBadge, Spinner } from "../Spinner";
import { Switch } from "../Switch";

const kebab = (name: string) => name.replace(/[A-Z]/g, (c) => `-${c.toLowerCase()}`);
const linen = themeById("linen")!;
for (const token of THEME_TOKENS)
  document.documentElement.style.setProperty(`--color-${kebab(token)}`, linen.tokens[token]!);
document.body.style.cssText =
  "margin:0;font-family:system-ui,sans-serif;background:var(--color-bg);color:var(--color-ink)";

const t = createTranslator({
  ...EN_TABLE,
  "cmd.grid": "&Grid lines",
  "cmd.save": "&Save",
  "menu.file": "&File",
  "menu.view": "&View",
  "cmd.nextRegion": "Next region",
  "cmd.duplicate": "&Duplicate chart",
  "reason.noChart": "Open a chart first",
});
let record = {
  mode: { value: "simple" as const, touched: true } as { value: "simple" | "advanced"; touched: boolean },
};
const events: string[] = [];
const registry = createCommandRegistry({ onError: (id) => events.push(`failed ${id}`) });
const overlays = new OverlayStore();
const core = {
  t,
  registry,
  overlays,
  settings: {
    get: () => record,
    update: (change: (r: typeof record) => typeof record) => void (record = change(record)),
  },
  documents: { activeChart: () => null },
};
registry.register([
  { id: "file.save", labelKey: "cmd.save", shortcuts: [{ key: "s", mod: true }], run: () => void events.push("save") },
  {
    id: "file.duplicate",
    labelKey: "cmd.duplicate",
    shortcuts: [{ key: "d", mod: true, shift: true }],
    isEnabled: () => false,
    disabledReasonKey: () => "reason.noChart",
    run: () => void events.push("duplicate"),
  },
  {
    id: "view.grid",
    labelKey: "cmd.grid",
    advanced: true,
    shortcuts: [{ key: "g" }],
    run: () => void events.push("grid"),
  },
  {
    id: "help.shortcuts",
    labelKey: "cmd.shortcuts",
    shortcuts: [{ key: "/", mod: true }],
    run: () => overlays.openDialog({ kind: "shortcuts" }),
  },
  { id: "app.nextRegion", labelKey: "cmd.nextRegion", shortcuts: [{ key: "F6" }], run: () => moveFocusToRegion(1) },
  {
    id: "app.prevRegion",
    labelKey: "cmd.nextRegion",
    hidden: true,
    shortcuts: [{ key: "F6", shift: true }],
    run: () => moveFocusToRegion(-1),
  },
  modeToggleCommand(core),
]);
const dispatcher = createKeyDispatcher(window, {
  registry,
  platform: "linux",
  getUiMode: () => currentUiMode(core),
  onAdvancedBlocked: advancedBlockedHandler(core),
  guardBrowserKeys: true,
});
const menus = [
  { labelKey: "menu.file", items: ["file.save", "file.duplicate"] },
  { labelKey: "menu.view", items: ["view.grid", "mode.toggle"] },
];

const COLORS = Array.from({ length: 40 }, (_, i) => `Colour ${i + 1}`);

function Controls() {
  const [craft, setCraft] = useState("knit");
  const [grid, setGrid] = useState(true);
  const [size, setSize] = useState(40);
  const [rows, setRows] = useState("2400");
  const [open, setOpen] = useState(false);
  const nameField = useRef<HTMLInputElement>(null);
  return (
    <main
      data-region="workspace"
      style={{ display: "grid", gridTemplateColumns: "1fr 16rem", gap: "1.5rem", padding: "1.5rem" }}
    >
      <div style={{ display: "grid", gap: "1rem", alignContent: "start" }}>
        <div style={{ display: "flex", gap: "0.5rem", flexWrap: "wrap", alignItems: "center" }}>
          <PrimaryButton icon="check">Save chart</PrimaryButton>
          <Button>Secondary</Button>
          <Button variant="ghost">Ghost</Button>
          <Button variant="link">Link</Button>
          <Button variant="destructive">Delete</Button>
          <Button size="sm" active>
            Pressed
          </Button>
          <IconButton icon="search" label="&Find" hint="Find a colour" shortcut="Ctrl+F" ariaShortcut="Control+F" />
          <BetaBadge />
          <Spinner label="Loading" />
        </div>
        <SegmentedControl
          label="Craft"
          value={craft}
          onChange={setCraft}
          options={[
            { value: "knit", label: "Knit" },
            { value: "crochet", label: "Crochet" },
            { value: "stitch", label: "Cross stitch" },
          ]}
        />
        <Switch label="Show grid lines" description="Draws a line between cells." checked={grid} onChange={setGrid} />
        <Slider
          label="Cell size"
          min={0}
          max={100}
          value={size}
          onChange={setSize}
          field
          unit="px"
          marker={{ value: 60, label: "Printed size at 60" }}
        />
        <Field
          label="Rows"
          help="Up to 2000 rows"
          error={Number(rows) > 2000 ? "Charts hold at most 2000 rows." : undefined}
        >
          {({ id, describedBy }) => (
            <input
              id={id}
              ref={nameField}
              aria-describedby={describedBy}
              value={rows}
              onChange={(e) => setRows(e.target.value)}
            />
          )}
        </Field>
        <Disclosure title="More options">
          <Card selected>Selected card</Card>
        </Disclosure>
        <div>
          <Button id="open-dialog" onClick={() => setOpen(true)}>
            Open a dialog
          </Button>
        </div>
        {open && (
          <DialogFrame
            title="Chart size"
            description="Rows and columns of the new chart."
            size="md"
            closeLabel="Close"
            onClose={() => setOpen(false)}
            footer={<PrimaryButton onClick={() => setOpen(false)}>Done</PrimaryButton>}
          >
            <Field label="Name">{({ id }) => <input id={id} defaultValue="Owl" />}</Field>
          </DialogFrame>
        )}
      </div>
      <ScrollRegion
        label="Colours"
        focusable
        id="colours"
        style={{ blockSize: "14rem", border: "1px solid var(--color-line)", borderRadius: "0.5rem" }}
      >
        {COLORS.map((c) => (
          <div key={c} style={{ padding: "0.25rem 0.75rem" }}>
            {c}
          </div>
        ))}
      </ScrollRegion>
    </main>
  );
}

function Page() {
  return (
    <OverlayProvider t={t} suspendKeys={dispatcher.suspend}>
      <nav data-region="tabs" style={{ padding: "0.5rem 1.5rem", borderBottom: "1px solid var(--color-line)" }}>
        <button id="tab-1">Owl chart</button>
      </nav>
      <Controls />
      <footer
        data-region="status"
        className="vq-status"
        style={{
          position: "fixed",
          insetInline: 0,
          bottom: 0,
          height: "1.75rem",
          padding: "0 1.5rem",
          borderTop: "1px solid var(--color-line)",
          background: "var(--color-panel)",
        }}
      >
        Zoom 100%
      </footer>
      <OverlayLayer
        store={overlays}
        t={t}
        dialogs={{
          shortcuts: (_r, close) => (
            <ShortcutsDialog registry={registry} menus={menus} t={t} platform="linux" close={close} />
          ),
          comingSoon: (r, close) => <ComingSoonDialog feature={r.feature} close={close} t={t} registry={registry} />,
        }}
      />
    </OverlayProvider>
  );
}

createRoot(document.body.appendChild(document.createElement("div"))).render(<Page />);
Object.assign(window, { gallery: { overlays, registry, events, mode: () => currentUiMode(core), fitColumns } });
