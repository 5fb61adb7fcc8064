// The text tool's side panel: the words, the font and size with what they
// mean for stitching, the style and the paragraph, each applied at once.
import { useEffect, useLayoutEffect, useRef, useState, useSyncExternalStore } from "react";
import { textLinePitch, type TextAlign } from "../../lettering";
import { downloadSizeText } from "../../fonts";
import { useEditor } from "../view-kit/context";
import { useDocumentRevision, useUiState } from "../view-kit/use-store";
import { Choice, Switch } from "../view-kit/option-rows";
import type { TextTab } from "../core/text-state";
import { keepDraftClearOf } from "./clear-of";
import { centerDraft, setTextAngle, setTextLeading, updateTextSpec } from "./draft";
import { specFont } from "./fonts";
import { FontBrowser } from "./FontBrowser";
import { FontList } from "./FontList";
import { EffectsSection, OutlineTile } from "./EffectsSection";
import { FillInOptions } from "./FillInOptions";
import { NumberInput, NumberRow } from "./NumberRow";
import { EDGES_STEPS, nextQuarterTurn, sizeHint, textNotes, type TextNote } from "./notes";
import { noteFacts } from "./panel-facts";
import { answerDeleteText, commitDraft, finishTextBox, requestDeleteTextConfirm } from "./place";
import { LETTER_SPACING, LINE_SPACING, MAX_TEXT_ROWS, MAX_WORDS, steppedSize, textAngleOf } from "./spec";
import { letteringOf } from "./state";
import "./lettering.css";
import { attachWordsField, noteTextInputSelection, setTextTyping, textSelection, typeText } from "./typing";
import { canGetFont, fontHasItalic, getFont, getFontSize, setItalic } from "./web-fonts";

const TABS: readonly TextTab[] = ["words", "style", "more"];

function Notes({ notes }: { readonly notes: readonly TextNote[] }) {
  const { core } = useEditor();
  return (
    <>
      {notes.map((n) => (
        <div key={n.key} className="vqe-text-note" role="note">
          <p>{core.t(n.key, { ...n.vars, cellsPlural: core.t(`noun.cellsPlural.${core.pattern.craft}`) })}</p>
          {n.actions.map((a) => (
            <button
              key={`${a.labelKey}${JSON.stringify(a.vars)}`}
              type="button"
              onClick={() => updateTextSpec(core, a.change)}
            >
              {core.t(a.labelKey, a.vars)}
            </button>
          ))}
        </div>
      ))}
    </>
  );
}

const noSubscribe = () => () => undefined;

/** A font that is not here: a web font the list knows can be got; any other waits for the internet. */
function MissingFont({ id, name }: { readonly id: string; readonly name: string }) {
  const { core } = useEditor();
  const t = core.t;
  const [failed, setFailed] = useState<string | null>(null);
  if (!canGetFont(core, id)) return <p className="vqe-text-note">{t("text.font.offline", { name })}</p>;
  const size = getFontSize(core, id);
  return (
    <div className="vqe-text-note" role="note">
      <p>{t("text.font.notHere", { name })}</p>
      <button
        type="button"
        disabled={core.ui.fontLoading === id}
        onClick={() => {
          setFailed(null);
          void getFont(core, id).then((ok) => setFailed(ok ? null : id));
        }}
      >
        {size === null ? t("text.font.get", { name }) : t("text.font.getSized", { name, size: downloadSizeText(size) })}
      </button>
      {failed === id ? <p role="alert">{t("text.font.getFailed", { name })}</p> : null}
    </div>
  );
}

function WordsTab() {
  const { core, host } = useEditor();
  const ui = useUiState(core);
  const spec = ui.textSpec;
  const t = core.t;
  const facts = noteFacts(core);
  const cellsPlural = t(`noun.cellsPlural.${core.pattern.craft}`);
  const field = useRef<HTMLTextAreaElement>(null);
  // The field shows the selection made on the chart, without disturbing it while the user is in it.
  useLayoutEffect(() => {
    const el = field.current;
    if (!el) return;
    const show = (start: number, end: number, direction: "forward" | "backward"): void => {
      if (el.ownerDocument.activeElement === el) return;
      if (el.selectionStart !== start || el.selectionEnd !== end || el.selectionDirection !== direction)
        el.setSelectionRange(start, end, direction);
    };
    attachWordsField(core, { select: show });
    const s = textSelection(core);
    show(s.start, s.end, s.direction);
    return () => attachWordsField(core, null);
  }, [core, spec.text]);
  useEffect(() => {
    if (ui.wordsFocusRequest === 0) return;
    const el = field.current;
    if (!el) return;
    el.focus();
    el.setSelectionRange(el.value.length, el.value.length);
  }, [ui.wordsFocusRequest]);
  const font = specFont(core, spec);
  const hint = sizeHint(facts);
  return (
    <>
      <label className="vqe-field">
        <span className="vqe-opt-label">{t("text.words.label")}</span>
        <textarea
          ref={field}
          className="vqe-text-words"
          rows={3}
          value={spec.text}
          maxLength={MAX_WORDS}
          placeholder={t("text.words.placeholder", { mod: host.platform === "macos" ? "⌘" : "Ctrl" })}
          onChange={(e) => {
            const el = e.currentTarget;
            typeText(core, el.value, el.selectionStart, el.selectionEnd, el.selectionDirection);
          }}
          onSelect={(e) => {
            const el = e.currentTarget;
            noteTextInputSelection(core, el.selectionStart, el.selectionEnd, el.selectionDirection);
          }}
          onFocus={() => setTextTyping(core, true, "panel")}
          onBlur={() => setTextTyping(core, false, "panel")}
          onKeyDown={(e) => {
            if (e.key === "Enter" && (e.ctrlKey || e.metaKey)) {
              e.preventDefault();
              e.stopPropagation();
              commitDraft(core);
            } else if (e.key === "Escape" && !e.nativeEvent.isComposing) {
              e.preventDefault();
              e.stopPropagation();
              e.currentTarget.blur();
              finishTextBox(core);
            }
          }}
        />
        {spec.text.length >= MAX_WORDS ? (
          <span className="vqe-opt-hint">{t("text.words.limit", { max: MAX_WORDS })}</span>
        ) : null}
      </label>
      <div className="vqe-opt-row">
        <span className="vqe-opt-label">{t("text.font.label")}</span>
        <button
          type="button"
          className="vqe-text-font"
          aria-expanded={ui.fontListOpen}
          onClick={() => core.store.set({ fontListOpen: !ui.fontListOpen })}
        >
          {ui.fontLoading ? t("text.font.getting", { name: facts.name }) : facts.name}
          {spec.bold ? ` · ${t("text.font.bold")}` : ""}
          {spec.italic ? ` · ${t("text.font.italic")}` : ""}
        </button>
      </div>
      {ui.fontListOpen ? <FontList /> : null}
      {ui.fontBrowserOpen && core.props.lettering?.downloads ? (
        <FontBrowser store={core.props.lettering.downloads} />
      ) : null}
      {font.state === "missing" ? <MissingFont id={spec.alphabetId} name={facts.name} /> : null}
      <div className="vqe-opt-row vqe-text-size" role="group" aria-label={t("text.size.label")}>
        <span className="vqe-opt-label">{t("text.size.label")}</span>
        <button
          type="button"
          disabled={steppedSize(spec.sizeRows, facts.alphabet, -1) === spec.sizeRows || spec.sizeRows <= 3}
          onClick={() => updateTextSpec(core, { sizeRows: steppedSize(spec.sizeRows, facts.alphabet, -1) })}
        >
          {t("text.size.smaller")}
        </button>
        <NumberInput
          label={t("text.size.label")}
          value={spec.sizeRows}
          min={facts.alphabet?.height ?? 3}
          max={MAX_TEXT_ROWS}
          onChange={(sizeRows) => updateTextSpec(core, { sizeRows })}
        />
        <button
          type="button"
          disabled={steppedSize(spec.sizeRows, facts.alphabet, 1) === spec.sizeRows || spec.sizeRows >= MAX_TEXT_ROWS}
          onClick={() => updateTextSpec(core, { sizeRows: steppedSize(spec.sizeRows, facts.alphabet, 1) })}
        >
          {t("text.size.bigger")}
        </button>
        <span className="vqe-opt-hint">{t("text.size.unit", { cellsPlural })}</span>
      </div>
      <p className="vqe-opt-hint">{t(hint.key, { ...hint.vars, cellsPlural })}</p>
      <Notes notes={textNotes(facts)} />
      {spec.layerId ? (
        <button type="button" className="vqe-opt-row" onClick={() => requestDeleteTextConfirm(core)}>
          {t("text.remove")}
        </button>
      ) : null}
    </>
  );
}

function StyleTab() {
  const { core } = useEditor();
  const ui = useUiState(core);
  const spec = ui.textSpec;
  const t = core.t;
  const hasStamp = (letteringOf(core).draft?.stamp.cols ?? 0) > 0;
  const outline = specFont(core, spec);
  const showEdges = outline.state === "ready" && "outline" in outline.font && letteringOf(core).draft?.exact !== true;
  const angle = textAngleOf(spec);
  const signed = angle > 180 ? angle - 360 : angle;
  const palette = core.pattern.palette;
  const colorMenu = (value: number | null, none: string, onChange: (key: number | null) => void, label: string) => (
    <label className="vqe-opt-row">
      <span className="vqe-opt-label">{label}</span>
      <select value={value ?? ""} onChange={(e) => onChange(e.target.value === "" ? null : Number(e.target.value))}>
        <option value="">{none}</option>
        {palette.map((p) => (
          <option key={p.key} value={p.key}>
            {p.name}
            {p.abbrev ? ` (${p.abbrev})` : ""}
          </option>
        ))}
      </select>
    </label>
  );
  return (
    <>
      {colorMenu(
        spec.key || null,
        t("text.color.none"),
        (key) => updateTextSpec(core, { key: key ?? 0 }),
        t("text.color.label"),
      )}
      <div className="vqe-opt-row" role="group" aria-label={t("text.center.label")}>
        <span className="vqe-opt-label">{t("text.center.label")}</span>
        <button type="button" disabled={!hasStamp} onClick={() => centerDraft(core, false)}>
          {t("text.center.across")}
        </button>
        <button type="button" disabled={!hasStamp} onClick={() => centerDraft(core, true)}>
          {t("text.center.down")}
        </button>
      </div>
      <Switch label={t("text.font.bold")} on={spec.bold} onChange={() => updateTextSpec(core, { bold: !spec.bold })} />
      {fontHasItalic(core, spec.alphabetId) ? (
        <Switch
          label={t("text.font.italic")}
          on={spec.italic === true}
          onChange={() => void setItalic(core, spec.italic !== true)}
        />
      ) : null}
      {showEdges ? (
        <>
          <Switch
            label={t("text.edges.auto")}
            on={spec.edges === "auto"}
            onChange={() => updateTextSpec(core, { edges: spec.edges === "auto" ? 0.5 : "auto" })}
          />
          {spec.edges !== "auto" ? <EdgesStepper value={Math.round(spec.edges * 10)} /> : null}
        </>
      ) : null}
      <OutlineTile />
      {colorMenu(spec.boxKey, t("text.box.none"), (key) => updateTextSpec(core, { boxKey: key }), t("text.box.label"))}
      {spec.boxKey !== null ? (
        <NumberRow
          label={t("text.box.space")}
          value={spec.boxPadding}
          min={0}
          max={20}
          onChange={(v) => updateTextSpec(core, { boxPadding: Math.round(v) })}
        />
      ) : null}
      <NumberRow
        label={t("text.angle.label")}
        value={signed}
        min={-360}
        max={360}
        unit="°"
        onChange={(v) => setTextAngle(core, v)}
      >
        <button type="button" disabled={angle === 0} onClick={() => setTextAngle(core, 0)}>
          {t("text.angle.reset")}
        </button>
      </NumberRow>
      <button
        type="button"
        className="vqe-opt-row"
        onClick={() =>
          updateTextSpec(core, { quarterTurns: nextQuarterTurn(spec.quarterTurns), angle: 0 }, { turning: true })
        }
      >
        {t("text.angle.turn90")}
      </button>
      {angle % 90 !== 0 ? (
        <p className="vqe-opt-hint">
          {t("text.angle.stairs", { cellsPlural: t(`noun.cellsPlural.${core.pattern.craft}`) })}
        </p>
      ) : null}
      <EffectsSection />
    </>
  );
}

/** Edges from 0 to 10 between "Thinner" and "Fuller", stored as tenths. */
export function EdgesStepper({ value }: { readonly value: number }) {
  const { core } = useEditor();
  const t = core.t;
  const set = (v: number) => updateTextSpec(core, { edges: v / 10 });
  return (
    <div className="vqe-opt-row" role="group">
      <button type="button" disabled={value <= EDGES_STEPS.min} onClick={() => set(value - 1)}>
        {t("text.edges.thinner")}
      </button>
      <output>{value}</output>
      <button type="button" disabled={value >= EDGES_STEPS.max} onClick={() => set(value + 1)}>
        {t("text.edges.fuller")}
      </button>
      <p className="vqe-opt-hint">{t("text.edges.hint")}</p>
    </div>
  );
}

function MoreTab() {
  const { core, run } = useEditor();
  const ui = useUiState(core);
  const spec = ui.textSpec;
  const t = core.t;
  const cellsPlural = t(`noun.cellsPlural.${core.pattern.craft}`);
  const font = specFont(core, spec);
  const natural = font.state === "ready" ? textLinePitch(font.font, { sizeRows: spec.sizeRows, lineSpacing: 0 }) : null;
  return (
    <>
      <Choice<TextAlign>
        label={t("text.align.label")}
        value={spec.align}
        options={(["left", "center", "right", "justify"] as const).map((a) => [a, t(`text.align.${a}`)] as const)}
        onChange={(align) => updateTextSpec(core, { align })}
      />
      <p className="vqe-opt-hint">
        {spec.align === "justify" ? t("text.align.justifyHint", { cellsPlural }) : t("text.align.hint")}
      </p>
      {natural !== null ? (
        <NumberRow
          label={t("text.leading.label")}
          value={natural + spec.lineSpacing}
          min={natural + LINE_SPACING.min}
          max={natural + LINE_SPACING.max}
          onChange={(v) => setTextLeading(core, v)}
        >
          <span className="vqe-opt-hint">{t("text.leading.hint", { cellsPlural })}</span>
        </NumberRow>
      ) : null}
      <NumberRow
        label={t("text.spacing.label")}
        value={spec.letterSpacing}
        min={LETTER_SPACING.min}
        max={LETTER_SPACING.max}
        unit={cellsPlural}
        onChange={(v) => updateTextSpec(core, { letterSpacing: Math.round(v) })}
      />
      <p className="vqe-opt-hint">
        {t("text.title.note")}{" "}
        <button type="button" className="vqe-link" onClick={() => run("chart.settings")}>
          {t("text.title.link")}
        </button>
      </p>
      {core.isAdvanced() ? <FillInOptions /> : null}
    </>
  );
}

/** "Delete this text?" with the words in quotes. */
function DeleteQuestion({ words }: { readonly words: string }) {
  const { core } = useEditor();
  const t = core.t;
  return (
    <div className="vqe-text-note" role="alertdialog" aria-label={t("text.delete.question")}>
      <p>{t("text.delete.question")}</p>
      <p>{t("text.delete.words", { words })}</p>
      <button type="button" onClick={() => answerDeleteText(core, true)}>
        {t("text.delete.yes")}
      </button>
      <button type="button" onClick={() => answerDeleteText(core, false)}>
        {t("text.delete.no")}
      </button>
    </div>
  );
}

/** The Text panel. */
export function TextPanel() {
  const { core } = useEditor();
  const ui = useUiState(core);
  useDocumentRevision(core.doc);
  // The web-font list and the downloaded families decide what a missing font offers and whether italic shows.
  const downloads = core.props.lettering?.downloads;
  useSyncExternalStore(downloads?.subscribe ?? noSubscribe, () => downloads?.revision ?? 0);
  useEffect(() => {
    void downloads?.open();
  }, [downloads]);
  const t = core.t;
  const lead = ui.textSpec.layerId ? t("text.panel.editing") : ui.textSpec.text === "" ? t("text.panel.start") : null;
  const root = useRef<HTMLDivElement>(null);
  useEffect(() => {
    // a text opened beside this panel pans into sight once, not on every change
    const canvas = core.hooks.getCanvasRect?.();
    const panel = root.current?.getBoundingClientRect();
    if (ui.draftOpen && canvas && panel) keepDraftClearOf(core, canvas, panel);
  }, [core, ui.draftOpen]);
  return (
    <div className="vqe-text-panel" ref={root}>
      {lead ? <p className="vqe-opt-hint">{lead}</p> : null}
      {ui.confirmDeleteText !== null ? <DeleteQuestion words={ui.confirmDeleteText} /> : null}
      <div className="vqe-choice vqe-text-tabs" role="tablist" aria-label={t("text.tabs")}>
        {TABS.map((tab) => (
          <button
            key={tab}
            type="button"
            role="tab"
            aria-selected={ui.textTab === tab}
            onClick={() => core.store.set({ textTab: tab })}
          >
            {t(`text.tab.${tab}`)}
          </button>
        ))}
      </div>
      <div role="tabpanel">
        {ui.textTab === "words" ? <WordsTab /> : ui.textTab === "style" ? <StyleTab /> : <MoreTab />}
      </div>
    </div>
  );
}
