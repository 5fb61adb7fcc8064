import { useEffect, useRef, useState, type KeyboardEvent, type PointerEvent } from "react";
import type { AlphabetGlyph, StitchAlphabet } from "../../fonts";
import {
  drawBitmapLayout,
  filledSquares,
  FONT_LAB_GROUP_ORDER,
  FONT_LAB_GROUPS,
  fontCoverage,
  isDrawn,
  layoutBitmapText,
  shownGlyph,
  type FontLabPen,
  type FontLabState,
  type FontSettings,
} from "../../lettering";
import { ModalCard } from "./ModalCard";
import { CommandButton } from "../view-kit/CommandButton";
import { Choice } from "../view-kit/option-rows";
import { useEditor } from "../view-kit/context";
import { useUiState } from "../view-kit/use-store";
import { changeFontLab, closeFontLab, requestCloseFontLab, saveFont } from "../objects/font-lab";
import "./font-maker.css";

const PENS: readonly FontLabPen[] = ["main", "accent", "erase"];
const GRID_PX = 320;
const PREVIEW_PX = { width: 260, height: 72 };
const INK = { main: "#2f3c56", accent: "#b24a3e", empty: "#ffffff", line: "#c9ced8", baseline: "#b24a3e" };

function paintSquares(
  ctx: CanvasRenderingContext2D,
  cols: number,
  rows: number,
  size: number,
  valueAt: (col: number, row: number) => number,
): void {
  ctx.fillStyle = INK.empty;
  ctx.fillRect(0, 0, cols * size, rows * size);
  for (let r = 0; r < rows; r++)
    for (let c = 0; c < cols; c++) {
      const v = valueAt(c, r);
      if (v === 0) continue;
      ctx.fillStyle = v === 2 ? INK.accent : INK.main;
      ctx.fillRect(c * size, r * size, size, size);
    }
}

const squareValue = (glyph: AlphabetGlyph, col: number, row: number): number => {
  const ch = glyph.rows[row]?.[col];
  return ch === "#" ? 1 : ch === "o" ? 2 : 0;
};

/** The glyph drawn square by square: pointer strokes, and the keyboard's cursor, Space and Delete. */
function DrawingGrid({ lab }: { readonly lab: FontLabState }) {
  const { core } = useEditor();
  const t = core.t;
  const { font, char } = lab;
  const glyph = shownGlyph(font, char);
  const size = Math.max(2, Math.floor(GRID_PX / Math.max(glyph.width, font.height)));
  const canvas = useRef<HTMLCanvasElement>(null);
  const [cursor, setCursor] = useState({ col: 0, row: 0 });
  const [focused, setFocused] = useState(false);
  const at = { col: Math.min(cursor.col, glyph.width - 1), row: Math.min(cursor.row, font.height - 1) };

  useEffect(() => {
    const ctx = canvas.current?.getContext("2d");
    if (!ctx) return;
    paintSquares(ctx, glyph.width, font.height, size, (c, r) => squareValue(glyph, c, r));
    if (size >= 4) {
      ctx.strokeStyle = INK.line;
      ctx.lineWidth = 1;
      ctx.beginPath();
      for (let c = 0; c <= glyph.width; c++) {
        ctx.moveTo(c * size + 0.5, 0);
        ctx.lineTo(c * size + 0.5, font.height * size);
      }
      for (let r = 0; r <= font.height; r++) {
        ctx.moveTo(0, r * size + 0.5);
        ctx.lineTo(glyph.width * size, r * size + 0.5);
      }
      ctx.stroke();
    }
    ctx.fillStyle = INK.baseline;
    ctx.fillRect(0, (font.baseline + 1) * size - 1, glyph.width * size, 3);
    if (focused) {
      ctx.strokeStyle = INK.accent;
      ctx.lineWidth = 3;
      ctx.strokeRect(at.col * size + 1.5, at.row * size + 1.5, size - 3, size - 3);
    }
  }, [glyph, font.height, font.baseline, size, focused, at.col, at.row]);

  const squareAt = (e: PointerEvent<HTMLCanvasElement>) => {
    const box = e.currentTarget.getBoundingClientRect();
    return { col: Math.floor((e.clientX - box.left) / size), row: Math.floor((e.clientY - box.top) / size) };
  };
  const onKeyDown = (e: KeyboardEvent<HTMLCanvasElement>) => {
    const moves: Record<string, [number, number]> = {
      ArrowLeft: [-1, 0],
      ArrowRight: [1, 0],
      ArrowUp: [0, -1],
      ArrowDown: [0, 1],
    };
    const move = moves[e.key];
    if (move) {
      setCursor({
        col: Math.max(0, Math.min(glyph.width - 1, at.col + move[0])),
        row: Math.max(0, Math.min(font.height - 1, at.row + move[1])),
      });
    } else if (e.key === " ") {
      changeFontLab(core, { op: "paint", ...at });
    } else if (e.key === "Delete" || e.key === "Backspace") {
      changeFontLab(core, { op: "paint", ...at, pen: "erase" });
    } else return;
    e.preventDefault();
    e.stopPropagation();
  };
  return (
    <canvas
      ref={canvas}
      className="vqe-fontlab-grid"
      width={glyph.width * size}
      height={font.height * size}
      tabIndex={0}
      role="img"
      aria-label={t("fontLab.grid", { char, cols: glyph.width, rows: font.height })}
      onFocus={() => setFocused(true)}
      onBlur={() => setFocused(false)}
      onKeyDown={onKeyDown}
      onPointerDown={(e) => {
        e.currentTarget.setPointerCapture(e.pointerId);
        const square = squareAt(e);
        setCursor(square);
        changeFontLab(core, { op: "beginStroke" });
        changeFontLab(core, { op: "paint", ...square });
      }}
      onPointerMove={(e) => {
        if (e.buttons === 0 || !core.ui.fontLab?.strokeOpen) return;
        changeFontLab(core, { op: "paint", ...squareAt(e) });
      }}
      onPointerUp={() => changeFontLab(core, { op: "endStroke" })}
      onPointerCancel={() => changeFontLab(core, { op: "endStroke" })}
    />
  );
}

function Preview({ font, sample }: { readonly font: StitchAlphabet; readonly sample: string }) {
  const { core } = useEditor();
  const t = core.t;
  const canvas = useRef<HTMLCanvasElement>(null);
  const layout = layoutBitmapText(font, sample, { size: font.height, letterSpacing: 0, lineSpacing: 0, align: "left" });
  const drawn = layout.lines.some((line) => line.some((g) => g.glyph !== null));
  useEffect(() => {
    const ctx = canvas.current?.getContext("2d");
    if (!ctx) return;
    ctx.clearRect(0, 0, PREVIEW_PX.width, PREVIEW_PX.height);
    if (!drawn || layout.cols === 0) return;
    const mask = drawBitmapLayout(layout);
    const size = Math.max(1, Math.floor(Math.min(PREVIEW_PX.width / mask.cols, PREVIEW_PX.height / mask.rows)));
    paintSquares(ctx, mask.cols, mask.rows, size, (c, r) => mask.cells[r * mask.cols + c]!);
  }, [layout, drawn]);
  return (
    <section className="vqe-fontlab-panel" aria-label={t("fontLab.preview")}>
      <h3>{t("fontLab.preview.title")}</h3>
      <input
        aria-label={t("fontLab.preview.sample")}
        value={sample}
        onChange={(e) => changeFontLab(core, { op: "sample", sample: e.target.value })}
      />
      <canvas ref={canvas} width={PREVIEW_PX.width} height={PREVIEW_PX.height} aria-hidden />
      <p className="vqe-opt-hint">
        {drawn ? t("fontLab.preview.size", { cols: layout.cols, rows: layout.rows }) : t("fontLab.preview.empty")}
      </p>
      {layout.missing.length > 0 ? (
        <p className="vqe-opt-hint">{t("fontLab.preview.missing", { chars: layout.missing.join(" ") })}</p>
      ) : null}
    </section>
  );
}

function NumberRow({
  label,
  value,
  min,
  max,
  onChange,
}: {
  readonly label: string;
  readonly value: number;
  readonly min: number;
  readonly max: number;
  readonly onChange: (n: number) => void;
}) {
  return (
    <label className="vqe-opt-row">
      <span className="vqe-opt-label">{label}</span>
      <input
        type="number"
        min={min}
        max={max}
        value={value}
        onChange={(e) => e.target.value !== "" && onChange(Number(e.target.value))}
      />
    </label>
  );
}

function WholeFont({ font, sameWidth }: { readonly font: StitchAlphabet; readonly sameWidth: boolean }) {
  const { core } = useEditor();
  const t = core.t;
  const set = (settings: FontSettings) => changeFontLab(core, { op: "settings", settings });
  return (
    <section className="vqe-fontlab-panel" aria-label={t("fontLab.font")}>
      <h3>{t("fontLab.font.title")}</h3>
      <NumberRow
        label={t("fontLab.rows")}
        value={font.height}
        min={3}
        max={40}
        onChange={(height) => set({ height })}
      />
      <NumberRow
        label={t("fontLab.baseline")}
        value={font.baseline + 1}
        min={1}
        max={font.height}
        onChange={(n) => set({ baseline: n - 1 })}
      />
      <NumberRow
        label={t("fontLab.tracking")}
        value={font.tracking}
        min={0}
        max={40}
        onChange={(tracking) => set({ tracking })}
      />
      <NumberRow
        label={t("fontLab.leading")}
        value={font.leading}
        min={0}
        max={40}
        onChange={(leading) => set({ leading })}
      />
      <NumberRow
        label={t("fontLab.spaceWidth")}
        value={font.spaceWidth}
        min={1}
        max={40}
        onChange={(spaceWidth) => set({ spaceWidth })}
      />
      <label className="vqe-opt-row">
        <input
          type="checkbox"
          checked={sameWidth}
          onChange={(e) => changeFontLab(core, { op: "sameWidth", on: e.target.checked })}
        />
        <span>{t("fontLab.sameWidth")}</span>
      </label>
      <p className="vqe-opt-hint">{t("fontLab.sameWidth.hint")}</p>
      <button type="button" onClick={() => changeFontLab(core, { op: "lowercase" })}>
        {t("fontLab.lowercase")}
      </button>
    </section>
  );
}

function UnsavedAsk() {
  const { core } = useEditor();
  const t = core.t;
  const first = useRef<HTMLButtonElement>(null);
  useEffect(() => first.current?.focus(), []);
  const done = () => core.store.set({ fontLabAsk: false });
  return (
    <div className="vqe-fontlab-ask" role="alertdialog" aria-labelledby="vqe-fontlab-ask-title">
      <h3 id="vqe-fontlab-ask-title">{t("fontLab.unsaved")}</h3>
      <div className="vqe-form-actions">
        <button
          ref={first}
          type="button"
          onClick={() => {
            done();
            void saveFont(core).then((saved) => saved && closeFontLab(core));
          }}
        >
          {t("fontLab.save")}
        </button>
        <button
          type="button"
          onClick={() => {
            done();
            closeFontLab(core);
          }}
        >
          {t("fontLab.unsaved.discard")}
        </button>
        <button type="button" onClick={done}>
          {t("fontLab.unsaved.cancel")}
        </button>
      </div>
    </div>
  );
}

/** The font maker: a stitch alphabet drawn square by square, with its own undo, preview, settings and sharing. */
export function FontMakerDialog() {
  const { core } = useEditor();
  const ui = useUiState(core);
  const lab = ui.fontLab;
  if (!lab) return null;
  const t = core.t;
  const { font, char } = lab;
  const coverage = fontCoverage(font);
  const glyph = font.glyphs[char];
  const glyphWidth = shownGlyph(font, char).width;
  return (
    <ModalCard
      labelledBy="vqe-fontlab-title"
      onCancel={() => (ui.fontLabAsk ? core.store.set({ fontLabAsk: false }) : requestCloseFontLab(core))}
      keepFocusInside
    >
      <div className="vqe-fontlab">
        <header className="vqe-fontlab-head">
          <h2 id="vqe-fontlab-title">{t("fontLab.title")}</h2>
          <input
            className="vqe-fontlab-name"
            aria-label={t("fontLab.name")}
            placeholder={t("fontLab.name")}
            value={font.name}
            onChange={(e) => changeFontLab(core, { op: "rename", name: e.target.value })}
          />
          <span className="vqe-opt-hint">
            {t("fontLab.coverage", { drawn: coverage.drawn, total: coverage.total })}
          </span>
          <CommandButton id="objects.undoFont" label={t("fontLab.undo")} compact />
          <CommandButton id="objects.redoFont" label={t("fontLab.redo")} compact />
          <CommandButton id="objects.saveFont" label={t("fontLab.save")} />
          <button type="button" onClick={() => requestCloseFontLab(core)}>
            {t("fontLab.close")}
          </button>
        </header>
        {ui.fontLabAsk ? <UnsavedAsk /> : null}
        <section className="vqe-fontlab-chars" aria-label={t("fontLab.characters")}>
          <div className="vqe-fontlab-groups" role="group" aria-label={t("fontLab.characters")}>
            {FONT_LAB_GROUP_ORDER.map((g) => (
              <button
                key={g}
                type="button"
                aria-pressed={lab.group === g}
                onClick={() => changeFontLab(core, { op: "group", group: g })}
              >
                {t(`fontLab.group.${g}`)} <small>{t("fontLab.groupCount", { ...coverage.groups[g] })}</small>
              </button>
            ))}
          </div>
          <div className="vqe-fontlab-charlist">
            {FONT_LAB_GROUPS[lab.group].map((c) => (
              <button
                key={c}
                type="button"
                aria-pressed={char === c}
                data-drawn={isDrawn(font, c) || undefined}
                onClick={() => changeFontLab(core, { op: "char", char: c })}
              >
                {c}
              </button>
            ))}
          </div>
          <p className="vqe-opt-hint">{t("fontLab.note")}</p>
          <section className="vqe-fontlab-panel" aria-label={t("fontLab.share")}>
            <h3>{t("fontLab.share")}</h3>
            <CommandButton id="objects.exportFont" label={t("fontLab.share.save")} />
            <CommandButton id="objects.importFont" label={t("fontLab.share.open")} />
          </section>
        </section>
        <section className="vqe-fontlab-draw" aria-labelledby="vqe-fontlab-drawing">
          <h3 id="vqe-fontlab-drawing">{t("fontLab.drawing", { char })}</h3>
          <Choice
            label={t("fontLab.pen")}
            value={lab.pen}
            options={PENS.map((pen) => [pen, t(`fontLab.pen.${pen}`)] as const)}
            onChange={(pen) => changeFontLab(core, { op: "pen", pen })}
          />
          <DrawingGrid lab={lab} />
          <p className="vqe-opt-hint">
            {glyph ? t("fontLab.squares", { count: filledSquares(glyph) }) : t("fontLab.notDrawn")}
          </p>
          <div className="vqe-fontlab-row">
            <NumberRow
              label={t("fontLab.width")}
              value={glyphWidth}
              min={1}
              max={40}
              onChange={(width) => changeFontLab(core, { op: "width", width })}
            />
            <button type="button" onClick={() => changeFontLab(core, { op: "trim" })}>
              {t("fontLab.trim")}
            </button>
            <button type="button" onClick={() => changeFontLab(core, { op: "clearLetter" })}>
              {t("fontLab.clear")}
            </button>
          </div>
        </section>
        <div className="vqe-fontlab-side">
          <Preview font={font} sample={lab.sample} />
          <WholeFont font={font} sameWidth={lab.sameWidth} />
        </div>
      </div>
    </ModalCard>
  );
}
