import type { Rgb } from "../../base/vocabulary";
import { useState } from "react";
import type { PaletteEntry } from "../../document";
import { useEditor } from "../view-kit/context";
import { useUiState } from "../view-kit/use-store";
import { orderedPalette } from "../core/palette";
import { canEdit } from "../gateway/editability";
import { cellsCount, cellsNoun } from "../helpers";
import { CommandButton } from "../view-kit/CommandButton";
import { CommitField } from "../view-kit/CommitField";
import { AddColorPopover } from "./AddColorPopover";
import { validAbbrev } from "./entries";
import { changeColorToPicked, mergeColors, renameColor, replaceColorWith, updateColor } from "./operations";

const chip = (rgb: Rgb) => (
  <span className="vqe-swatch-block" style={{ background: `rgb(${rgb.r} ${rgb.g} ${rgb.b})` }} />
);

/** The replace or merge list: a new colour, or each other colour in palette order. */
function OtherColors({ entry, mode }: { readonly entry: PaletteEntry; readonly mode: "replace" | "merge" }) {
  const { core } = useEditor();
  const t = core.t;
  const [picking, setPicking] = useState(false);
  const others = orderedPalette(core.pattern).filter((e) => e.key !== entry.key);
  const choose = (key: number) =>
    mode === "replace" ? replaceColorWith(core, entry.key, key) : mergeColors(core, entry.key, key);
  const cells = cellsCount(t, core.pattern.craft, core.countOf(entry.key));
  return (
    <section
      className="vqe-color-others"
      aria-label={
        mode === "replace"
          ? t("colorPanel.replaceWith", { name: entry.name })
          : t("colorPanel.mergeInto", { name: entry.name })
      }
    >
      <h4>
        {mode === "replace"
          ? t("colorPanel.replaceWith", { name: entry.name })
          : t("colorPanel.mergeInto", { name: entry.name })}
      </h4>
      {mode === "merge" ? <p className="vqe-hint">{t("colorPanel.mergeHint", { cells, name: entry.name })}</p> : null}
      {picking ? (
        <div className="vqe-panel-chooser">
          <AddColorPopover
            title={t("colorPanel.pickNew")}
            seed={entry.rgb}
            onUse={(rgb) => changeColorToPicked(core, entry.key, mode, rgb)}
            onClose={() => setPicking(false)}
          />
        </div>
      ) : null}
      <ul className="vqe-color-list">
        <li>
          <button type="button" onClick={() => setPicking(true)}>
            {t("colorPanel.pickNew")}
          </button>
        </li>
        {others.map((e) => (
          <li key={e.key}>
            <button type="button" onClick={() => choose(e.key)}>
              {chip(e.rgb)}
              {e.name} ({e.abbrev})
            </button>
          </li>
        ))}
      </ul>
      {others.length === 0 ? <p>{t("colorPanel.noOthers")}</p> : null}
    </section>
  );
}

/** Name, letter, the replace and merge lists and the colour's commands. */
export function ColorEditTab({ entry }: { readonly entry: PaletteEntry }) {
  const { core } = useEditor();
  const ui = useUiState(core);
  const t = core.t;
  const editable = canEdit(core);
  const [letterError, setLetterError] = useState(false);
  const mode = ui.replaceFor === entry.key ? "replace" : ui.mergeFor === entry.key ? "merge" : null;
  const toggle = (which: "replace" | "merge") =>
    core.store.set(
      mode === which
        ? { replaceFor: null, mergeFor: null }
        : which === "replace"
          ? { replaceFor: entry.key, mergeFor: null }
          : { mergeFor: entry.key, replaceFor: null },
    );
  const commitLetter = (text: string) => {
    const ok = validAbbrev(text);
    setLetterError(!ok);
    if (ok) updateColor(core, entry.key, { abbrev: text.trim() });
  };
  return (
    <div className="vqe-color-edit">
      <CommitField
        label={t("colorPanel.name")}
        value={entry.name}
        disabled={!editable}
        maxLength={60}
        onCommit={(text) => renameColor(core, entry.key, text)}
      />
      <CommitField
        label={t("colorPanel.letter")}
        value={entry.abbrev}
        disabled={!editable}
        maxLength={3}
        onCommit={commitLetter}
        {...(letterError ? { help: t("colorPanel.badLetter") } : {})}
      />
      <label className="vqe-check">
        <input
          type="checkbox"
          checked={ui.highlightKey === entry.key}
          onChange={() => core.store.set({ highlightKey: ui.highlightKey === entry.key ? null : entry.key })}
        />
        {t("colorPanel.whereUsed")}
      </label>
      <CommandButton
        id="color.selectAll"
        label={t("palette.menu.selectAll", { cellsPlural: cellsNoun(t, core.pattern.craft) })}
      />
      <button type="button" aria-pressed={mode === "replace"} disabled={!editable} onClick={() => toggle("replace")}>
        {t("palette.menu.replace")}
      </button>
      <button type="button" aria-pressed={mode === "merge"} disabled={!editable} onClick={() => toggle("merge")}>
        {t("palette.menu.merge")}
      </button>
      {mode ? <OtherColors entry={entry} mode={mode} /> : null}
      {core.countOf(entry.key) > 0 ? (
        <CommandButton id="color.removeFromChart" label={t("palette.menu.removeFromChart")} />
      ) : null}
      {core.pattern.craft !== "crossStitch" && core.backgroundKey() !== entry.key ? (
        <CommandButton id="color.makeBackground" label={t("cmd.makeBackground")} />
      ) : null}
      <CommandButton id="color.moveLeft" label={t("palette.menu.moveLeft")} />
      <CommandButton id="color.moveRight" label={t("palette.menu.moveRight")} />
      <CommandButton id="color.delete" label={t("palette.menu.delete")} />
    </div>
  );
}
