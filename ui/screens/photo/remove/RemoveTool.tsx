import { useEffect, useId, useRef, type KeyboardEvent } from "react";
import type { RgbaPicture } from "../../../photo";
import { Button, Card, Icon, SegmentedControl } from "../../../shell/components";
import { useCore } from "../../../shell/core";
import type { BrushSize, RemoveEdges } from "./remove-object";
import type { RemoveTool } from "./remove-tool";
import { AiPrivateNote, AiProgress } from "../pick/SmartSelectBar";
import "./remove.css";

const BRUSHES: readonly BrushSize[] = ["S", "M", "L"];
const EDGES: readonly RemoveEdges[] = ["none", "little", "more"];

/** "Take in the edges too": how far the removal reaches past what was painted. */
export function RemoveEdgesField({ edges, onEdges }: { edges: RemoveEdges; onEdges: (edges: RemoveEdges) => void }) {
  const { t } = useCore();
  const id = useId();
  return (
    <div className="vq-photo__group">
      <span className="vq-photo__question" id={`${id}-label`}>
        {t("remove.edges")}
      </span>
      <SegmentedControl
        label={t("remove.edges")}
        value={edges}
        onChange={onEdges}
        describedBy={`${id}-note`}
        options={EDGES.map((value) => ({ value, label: t(`remove.edges.${value}`) }))}
      />
      <p id={`${id}-note`} className="vq-photo__note">
        {t("remove.edgesNote")}
      </p>
    </div>
  );
}

/** Brush or "Click a thing", the brush size, Undo, Redo and Done. */
export function RemoveBar({ tool }: { tool: RemoveTool }) {
  const { t } = useCore();
  const { remove } = tool;
  return (
    <div role="toolbar" aria-label={t("remove.bar")} className="vq-photo__row vq-pick__bar">
      <Button active={tool.mode === "brush"} onClick={() => tool.onMode("brush")}>
        {t("remove.brush")}
      </Button>
      {tool.thing && (
        <Button active={tool.mode === "thing"} onClick={() => tool.onMode("thing")}>
          {t("remove.thing")}
        </Button>
      )}
      {tool.mode === "brush" && (
        <SegmentedControl
          label={t("remove.size")}
          value={tool.brush}
          onChange={tool.onBrush}
          options={BRUSHES.map((value) => ({ value, label: value }))}
        />
      )}
      <Button icon="rotate-ccw" disabled={!remove.canUndo} onClick={remove.undo}>
        {t("remove.undo")}
      </Button>
      <Button disabled={!remove.canRedo} onClick={remove.redo}>
        {t("pick.redo")}
      </Button>
      <Button variant="primary" onClick={() => tool.onOpen(false)}>
        {t("pick.done")}
      </Button>
    </div>
  );
}

/** The card of "Remove something" while it is open. */
export function RemoveCard({ tool, advanced }: { tool: RemoveTool; advanced: boolean }) {
  const { t } = useCore();
  const { remove, thing } = tool;
  return (
    <Card className="vq-ai-card" role="group" aria-label={t("remove.title")}>
      <h3 className="vq-ai-card__title">{t("remove.title")}</h3>
      <p className="vq-photo__note">{t(tool.mode === "thing" ? "remove.thingSurface" : "remove.hint")}</p>
      <p className="vq-photo__note">{t("remove.limit")}</p>
      <RemoveBar tool={tool} />
      {tool.mode === "thing" && thing?.status === "preparing" && <AiProgress text={t("pick.preparing")} busy />}
      {tool.mode === "thing" && thing?.status === "unavailable" && (
        <p className="vq-photo__note" role="status">
          {t("ai.unavailable")}
        </p>
      )}
      {remove.failed && (
        <p className="vq-photo__note" role="alert">
          {t("remove.failed")}
        </p>
      )}
      {remove.count > 0 && (
        <p className="vq-photo__note vq-ai-done" role="status">
          <Icon name="check" />
          {t("remove.count", { count: remove.count })}
          <Button variant="link" disabled={!remove.canUndo} onClick={remove.undo}>
            {t("remove.undo")}
          </Button>
        </p>
      )}
      {advanced && <RemoveEdgesField edges={tool.edges} onEdges={tool.onEdges} />}
      <AiPrivateNote />
    </Card>
  );
}

/** One crop of the last removal, drawn at its own size and fitted by the page. */
function CropPicture({ picture, label }: { picture: RgbaPicture; label: string }) {
  const canvas = useRef<HTMLCanvasElement>(null);
  useEffect(() => {
    const element = canvas.current;
    const context = element?.getContext("2d");
    if (!element || !context) return;
    element.width = picture.width;
    element.height = picture.height;
    context.putImageData(new ImageData(new Uint8ClampedArray(picture.data), picture.width, picture.height), 0, 0);
  }, [picture]);
  return (
    <figure className="vq-before-after__side">
      <canvas ref={canvas} role="img" aria-label={label} />
      <figcaption>{label}</figcaption>
    </figure>
  );
}

/** The last removal's crop before and after. */
export function BeforeAfter({ last }: { last: { before: RgbaPicture; after: RgbaPicture } }) {
  const { t } = useCore();
  return (
    <div className="vq-before-after">
      <CropPicture picture={last.before} label={t("remove.before")} />
      <CropPicture picture={last.after} label={t("remove.after")} />
    </div>
  );
}

const HOLD_KEYS = new Set([" ", "Enter"]);

/**
 * What the removals' state says beside the tool: "Filling in…" (with Stop
 * when the model fills) once a fill lasts, then "Removed." with Undo, "Hold
 * to see before" and the last removal before and after.
 */
export function RemoveStatus({ tool }: { tool: RemoveTool }) {
  const { t } = useCore();
  const { remove } = tool;
  const hold = (held: boolean) => tool.onHold(held);
  const keys = (held: boolean) => (event: KeyboardEvent) => {
    if (!HOLD_KEYS.has(event.key)) return;
    event.preventDefault();
    if (!held || !event.repeat) hold(held);
  };
  if (remove.filling) {
    if (!remove.slow) return null;
    return (
      <Card className="vq-ai-card vq-remove__wait" role="group" aria-label={t("remove.filling")}>
        <AiProgress text={t("remove.filling")} busy onStop={remove.stoppable ? remove.stop : undefined} />
      </Card>
    );
  }
  if (remove.count === 0 || !remove.last) return null;
  return (
    <div className="vq-remove__done">
      <p className="vq-ai-chip" role="status">
        {t("remove.done")}
        <Button variant="link" onClick={remove.undo}>
          {t("remove.undo")}
        </Button>
        <span aria-hidden="true">|</span>
        <Button
          variant="link"
          aria-pressed={tool.holding}
          onPointerDown={() => hold(true)}
          onPointerUp={() => hold(false)}
          onPointerCancel={() => hold(false)}
          onPointerLeave={() => hold(false)}
          onKeyDown={keys(true)}
          onKeyUp={keys(false)}
          onBlur={() => hold(false)}
        >
          {t("remove.holdBefore")}
        </Button>
      </p>
      <BeforeAfter last={remove.last} />
    </div>
  );
}
