import { Button, Disclosure, SegmentedControl, Slider, Switch } from "../../../shell/components";
import { useCore } from "../../../shell/core";
import { simplifyTop, type KeepDetailsConfig } from "./keep-config";
import type { KeepBrushSize, KeepDetailsState, ProtectMode } from "./keep-details";
import { BrushBar } from "../kit/BrushBar";
import { NamedControl } from "../kit/NamedControl";
import "./keep.css";

/** The keep brush and what the photo pane shows of keep details. */
export interface KeepView {
  readonly open: boolean;
  readonly mode: ProtectMode;
  readonly size: KeepBrushSize;
  /** "Show what's protected". */
  readonly show: boolean;
  /** The face outlines are shown. */
  readonly outlines: boolean;
}

export const KEEP_VIEW: KeepView = { open: false, mode: "protect", size: "m", show: false, outlines: false };

type Translate = ReturnType<typeof useCore>["t"];

const SIZES: readonly KeepBrushSize[] = ["s", "m", "l"];

/** The text of "Simplify background" at a level of `top`: Less, More, or the step. */
export function simplifyText(t: Translate, level: number, top: number) {
  if (level === 0) return t("keep.simplify.less");
  if (level >= top) return t("keep.simplify.more");
  return t("keep.simplify.step", { n: level + 1, total: top + 1 });
}

/** The eye-size warning for eyes of that many cells, if any: tiny below one cell, small while they round below 3. */
export function eyeWarning(cells: number | null): { kind: "tiny" } | { kind: "small"; n: number } | null {
  if (cells === null) return null;
  if (cells < 1) return { kind: "tiny" };
  const n = Math.round(cells);
  return n < 3 ? { kind: "small", n } : null;
}

interface KeepDetailsPanelProps {
  readonly keep: KeepDetailsState;
  readonly config: KeepDetailsConfig;
  readonly view: KeepView;
  readonly onView: (change: (v: KeepView) => KeepView) => void;
  /** The background is removed: nothing is left to simplify. */
  readonly backgroundRemoved: boolean;
  /** The smallest face's eyes across, in cells, or null without faces. */
  readonly eyeCells: number | null;
  /** The chart's cell nouns, one and many. */
  readonly cell: { readonly one: string; readonly many: string };
  readonly onBigger: () => void;
  /** Portrait mode: the photo is smoothed rather than simplified, and the notes sit under "About protection". */
  readonly portrait?: boolean;
}

/**
 * "Keep details" on the colours step: the switch, what the face search
 * found, the protect brush, how much the rest is simplified, the eye-size
 * warnings and the protected area shown on the photo.
 */
export function KeepDetailsPanel({
  keep,
  config,
  view,
  onView,
  backgroundRemoved,
  eyeCells,
  cell,
  onBigger,
  portrait = false,
}: KeepDetailsPanelProps) {
  const { t } = useCore();
  const top = simplifyTop(config);
  const eyes = keep.on ? eyeWarning(eyeCells) : null;
  const status = keepStatusText(t, keep, config, portrait);
  const brushButton = (mode: ProtectMode, key: string) => (
    <Button
      active={view.open && view.mode === mode}
      onClick={() => onView((v) => (v.open && v.mode === mode ? { ...v, open: false } : { ...v, open: true, mode }))}
    >
      {t(key)}
    </Button>
  );
  return (
    <fieldset className="vq-photo__group" data-keep={keep.on ? keep.status : "off"}>
      <Switch
        label={t("keep.toggle")}
        description={portrait ? undefined : t("keep.toggleDesc")}
        checked={keep.on}
        onChange={(on) => {
          keep.setOn(on);
          const nothing = keep.faces.length === 0 && keep.strokes.length === 0 && keep.status !== "looking";
          onView((v) => (on ? (nothing ? { ...v, open: true, mode: "protect" } : v) : { ...v, open: false }));
        }}
      />
      <p
        className="vq-photo__note vq-keep__status"
        role="status"
        aria-live="polite"
        onPointerEnter={() => onView((v) => ({ ...v, outlines: true }))}
        onPointerLeave={() => onView((v) => ({ ...v, outlines: false }))}
        onClick={() => onView((v) => ({ ...v, outlines: !v.outlines }))}
      >
        {status}
      </p>
      {keep.on && (
        <>
          <div className="vq-keep__brush">
            {brushButton("protect", "keep.paint")}
            {brushButton("erase", "keep.erase")}
          </div>
          <NamedControl label={t("keep.brushSize")}>
            <SegmentedControl
              label={t("keep.brushSize")}
              value={view.size}
              onChange={(size) => onView((v) => ({ ...v, size }))}
              options={SIZES.map((value) => ({ value, label: value.toUpperCase() }))}
            />
          </NamedControl>
          {view.open && <KeepBrushBar keep={keep} view={view} onView={onView} />}
          {portrait ? null : backgroundRemoved ? (
            <p className="vq-photo__note">{t("keep.bgRemoved")}</p>
          ) : (
            <NamedControl label={`${t("keep.simplify")}: ${simplifyText(t, keep.simplify, top)}`}>
              <Slider
                label={t("keep.simplify")}
                min={0}
                max={top}
                value={Math.min(keep.simplify, top)}
                valueText={simplifyText(t, keep.simplify, top)}
                onChange={keep.setSimplify}
              />
            </NamedControl>
          )}
          {eyes && (
            <p className="vq-photo__note" role="note">
              {eyes.kind === "tiny"
                ? t("keep.eyes.tiny", { cell: cell.one })
                : t("keep.eyes.small", { n: eyes.n, cells: eyes.n === 1 ? cell.one : cell.many })}{" "}
              <Button variant="link" onClick={onBigger}>
                {t("keep.eyes.bigger")}
              </Button>
            </p>
          )}
          {keep.protectedShare * 100 > config.mostlyProtectedPercent && (
            <p className="vq-photo__note">{t("keep.mostly")}</p>
          )}
          <Switch label={t("keep.show")} checked={view.show} onChange={(show) => onView((v) => ({ ...v, show }))} />
          {!portrait && <p className="vq-photo__note">{t("keep.limits")}</p>}
        </>
      )}
      {portrait && (
        <Disclosure title={t("portrait.protection.help")}>
          <p className="vq-photo__note">{t("keep.toggleDesc")}</p>
          <p className="vq-photo__note">{t("portrait.protection.note")}</p>
          <p className="vq-photo__note">{t("keep.limits")}</p>
        </Disclosure>
      )}
    </fieldset>
  );
}

/** The line under the switch: what the face search found, or why the details must be painted. */
export function keepStatusText(
  t: Translate,
  keep: Pick<KeepDetailsState, "status" | "on" | "faces">,
  config: KeepDetailsConfig,
  portrait: boolean,
): string {
  if (keep.status === "looking") return t("keep.looking");
  // With the switch off nothing is kept: faces found are not said to be.
  if (!keep.on) return "";
  if (keep.status === "found") {
    const found = t("keep.found", { count: keep.faces.length });
    return keep.faces.length >= config.manyFaces ? `${found} ${t("keep.manyFaces")}` : found;
  }
  if (keep.status === "none") return t(portrait ? "portrait.protection.none" : "keep.none");
  if (keep.status === "unavailable")
    return t(
      portrait ? "portrait.protection.unavailable" : config.faceDetection ? "keep.unavailable" : "keep.switchedOff",
    );
  return "";
}

/** The keep brush's toolbar: Protect or Erase, the size, Undo, Redo and Done. */
function KeepBrushBar({ keep, view, onView }: Pick<KeepDetailsPanelProps, "keep" | "view" | "onView">) {
  const { t } = useCore();
  return (
    <BrushBar label={t("keep.bar")}>
      <SegmentedControl
        label={t("keep.brushMode")}
        value={view.mode}
        onChange={(mode) => onView((v) => ({ ...v, mode }))}
        options={[
          { value: "protect", label: t("keep.brushMode.protect") },
          { value: "erase", label: t("keep.erase") },
        ]}
      />
      <Button icon="rotate-ccw" disabled={!keep.canUndo} onClick={keep.undo}>
        {t("remove.undo")}
      </Button>
      <Button disabled={!keep.canRedo} onClick={keep.redo}>
        {t("pick.redo")}
      </Button>
      <Button variant="primary" onClick={() => onView((v) => ({ ...v, open: false }))}>
        {t("pick.done")}
      </Button>
    </BrushBar>
  );
}
