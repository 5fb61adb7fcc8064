import { useEffect, useState, type ReactNode } from "react";
import type { ChartTab } from "../../../app/manager";
import { pieceRecordOf } from "../../../garments";
import { SegmentedControl, Spinner } from "../../../shell/components";
import { useDocuments } from "../../../shell/core";
import type { SceneView } from "../../../video/garment";
import { FinishedPicture } from "./FinishedPicture";
import { finishedNotes, followView, hasBack, initialView, type Translate } from "./show";
import { isHoodie, savedHoodUp, type FinishedCore, type GarmentRef } from "./source";
import { useGarmentScene } from "./use-garment-scene";

const VIEWS: readonly SceneView[] = ["both", "front", "back"];

/** The piece a tab shows when it belongs to the garment: a garment tab's active piece, else its chart's. */
function currentPiece(tab: ChartTab | undefined, ref: GarmentRef): string | null {
  if (!tab?.doc || (ref.tabId !== undefined && tab.id !== ref.tabId)) return null;
  const record = pieceRecordOf(tab.doc.pattern);
  return record ? String(record.pieceId) : null;
}

/** A choice with its label shown before it (the group carries the same name). */
function LabelledChoice({ label, children }: { readonly label: string; readonly children: ReactNode }) {
  return (
    <div className="vq-finished__choice">
      <span aria-hidden="true">{label}</span>
      {children}
    </div>
  );
}

/**
 * The finished garment of a set as the dock and the dialog show it: the
 * hoodie's hood pose, the view, the picture with the current piece
 * outlined (picking its pieces in a garment tab), and the notes.
 */
export function FinishedView({
  core,
  gref,
  place,
}: {
  readonly core: FinishedCore & { readonly t: Translate };
  readonly gref: GarmentRef;
  readonly place: "dock" | "dialog";
}) {
  const { t } = core;
  const { tabs, activeId } = useDocuments();
  const active = tabs.find((tab): tab is ChartTab => tab.kind === "chart" && tab.id === activeId);
  const [hoodUp, setHoodUp] = useState(() => savedHoodUp(gref.set));
  const { built, loading, settingsOutOfRange } = useGarmentScene(core, gref, hoodUp);
  const [view, setView] = useState<SceneView>(() => initialView(window.innerWidth, place));
  const current = currentPiece(active, gref);
  const scene = built?.scene ?? null;
  useEffect(() => {
    if (scene) setView((shown) => followView(shown, scene, current));
    // Only a change of the current piece moves the view, not a rebuilt scene.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [current]);

  const garmentTab = gref.tabId !== undefined ? tabs.find((tab) => tab.id === gref.tabId) : undefined;
  const pick =
    garmentTab?.kind === "chart" && garmentTab.garment
      ? (pieceId: string) => {
          const piece = garmentTab.garment?.pieces.find(
            (p) => p.doc && String(pieceRecordOf(p.doc.pattern)?.pieceId) === pieceId,
          );
          if (piece) core.documents.setActivePiece(garmentTab.id, piece.key);
        }
      : undefined;

  if (!built) {
    return (
      <div className="vq-finished__empty" role="status">
        {loading ? (
          <>
            <Spinner /> {t("pm.finished.loading")}
          </>
        ) : settingsOutOfRange ? (
          t("pm.finished.outOfRange")
        ) : (
          t("pm.finished.unavailable")
        )}
      </div>
    );
  }
  const shown = hasBack(built.scene) ? view : "front";
  const { warning, notes } = finishedNotes(t, built, current, { roomy: place === "dialog", picking: !!pick });
  return (
    <div className="vq-finished__body" data-place={place}>
      {isHoodie(gref.set) && (
        <LabelledChoice label={t("pm.finished.hood")}>
          <SegmentedControl
            label={t("pm.finished.hood")}
            value={hoodUp ? "up" : "down"}
            onChange={(pose) => setHoodUp(pose === "up")}
            options={[
              { value: "down", label: t("pm.finished.hoodDown") },
              { value: "up", label: t("pm.finished.hoodUp") },
            ]}
          />
        </LabelledChoice>
      )}
      {hasBack(built.scene) && (
        <LabelledChoice label={t("pm.finished.view")}>
          <SegmentedControl
            label={t("pm.finished.view")}
            value={view}
            onChange={setView}
            options={VIEWS.map((v) => ({ value: v, label: t(`pm.finished.view.${v}`) }))}
          />
        </LabelledChoice>
      )}
      <FinishedPicture
        scene={built.scene}
        view={shown}
        current={current}
        label={t("pm.finished.picture")}
        onPick={pick}
      />
      {loading && (
        <p className="vq-finished__loading" role="status">
          <Spinner /> {t("pm.finished.loading")}
        </p>
      )}
      {warning.length > 0 && (
        <p className="vq-finished__warning" role="note">
          {warning.join(" ")}
        </p>
      )}
      {notes.map((note) => (
        <p key={note} className="vq-finished__note">
          {note}
        </p>
      ))}
    </div>
  );
}
