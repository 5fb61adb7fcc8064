import { useCore } from "../../shell/core";
import { BrushSurface } from "./kit/BrushSurface";
import { TOUCH_UP_SIZES } from "./background/touch-up";
import { CropView } from "./crop/CropView";
import { LassoView } from "./crop/LassoView";
import { LayerFrames } from "./crop/LayerFrames";
import { frameAspect } from "./crop/shape";
import { KEEP_BRUSH_SIZES } from "./keep/keep-details";
import { ProtectOverlay } from "./keep/ProtectOverlay";
import type { DisplayPicture } from "./kit/picture";
import { PickSurface } from "./pick/PickSurface";
import type { Ready } from "./ready";
import { BRUSH_SIZES } from "./remove/remove-object";
import { isWholeCrop, WHOLE_CROP } from "./settings/crop";
import { runCrop } from "./settings/state";

/** The photo pane: the turned picture with the crop frame, and the surfaces of the tools open over it. */
export function PhotoPane({ ready, display }: { readonly ready: Ready; readonly display: DisplayPicture }) {
  const { t } = useCore();
  const { settings, onSettings: setSettings, source, picture, thing, remove, background, keep, lines } = ready;
  const { pictures, combined } = source;
  const layers = pictures.state;
  const pick = thing?.pick;
  const removing = remove?.remove.filling ?? false;
  const { subject, bySubject, touchUp, touchUpView } = background;
  const several = layers.pictures.length > 1;
  const framed = several && settings.step === "crop" && !settings.freehand && isWholeCrop(settings.crop);
  const markerLabels = { add: t("pick.marker.add"), takeAway: t("pick.marker.takeAway") };
  return (
    <CropView
      display={display}
      revision={combined ? layers.pictures : null}
      rotation={settings.rotation}
      brightness={settings.brightness}
      contrast={settings.contrast}
      crop={settings.freehand ? WHOLE_CROP : settings.smartSelect ? runCrop(settings) : settings.crop}
      aspect={frameAspect(settings, picture.turned.width, picture.turned.height)}
      interactive={
        settings.step === "crop" &&
        !settings.pixelArt &&
        !settings.freehand &&
        !settings.smartSelect &&
        !framed &&
        !remove?.open
      }
      onCrop={(crop) => setSettings((s) => ({ ...s, crop }))}
    >
      {framed && (
        <LayerFrames
          pictures={layers.pictures}
          selectedId={layers.selectedId}
          rotation={settings.rotation}
          onSelect={pictures.select}
          onPictures={pictures.setPictures}
        />
      )}
      {settings.step === "crop" && settings.smartSelect && thing && pick?.size && (
        <PickSurface
          size={pick.size}
          mask={pick.mask}
          hover={pick.hover}
          points={thing.open ? pick.prompt.points : []}
          interactive={thing.open && pick.status === "ready"}
          adding={thing.adding}
          onClick={pick.click}
          onBox={pick.box}
          onHover={pick.hoverAt}
          onHoverOff={pick.hoverOff}
          chip={(kept) => t(!kept ? "pick.chip.takeAway" : pick.clicks > 0 ? "pick.chip.add" : "pick.chip.pick")}
          label={t("pick.surface")}
          markerLabels={markerLabels}
        />
      )}
      {remove?.open && remove.mode === "brush" && remove.remove.size && (
        <BrushSurface
          drawMask={remove.remove.drawMask}
          size={remove.remove.size}
          version={remove.remove.liveVersion}
          painting
          filling={remove.remove.filling}
          brush={BRUSH_SIZES[remove.brush]}
          onPaint={remove.remove.paint}
          onStrokeEnd={remove.remove.endStroke}
          label={t("remove.surface")}
        />
      )}
      {remove?.open && remove.mode === "thing" && remove.thing?.size && (
        <PickSurface
          size={remove.thing.size}
          mask={null}
          hover={remove.thing.hover}
          points={[]}
          interactive={remove.thing.status === "ready" && !removing}
          adding
          onClick={remove.thing.click}
          onBox={remove.thing.box}
          onHover={remove.thing.hoverAt}
          onHoverOff={remove.thing.hoverOff}
          chip={() => t("pick.chip.pick")}
          label={t("remove.thingSurface")}
          markerLabels={markerLabels}
          dim={false}
        />
      )}
      {bySubject && subject.drawMask && (
        <BrushSurface
          drawMask={subject.drawMask}
          size={subject.drawMask}
          version={subject.liveVersion}
          painting={touchUp}
          filling={false}
          brush={TOUCH_UP_SIZES[touchUpView.size]}
          onPaint={(points, radius) => subject.paint(points, radius, touchUpView.mode)}
          onStrokeEnd={subject.endStroke}
          label={t("photo.bg.tu.surface")}
          look="subject"
          mode={touchUpView.mode}
        />
      )}
      {keep.shown && keep.on && (keep.brush || keep.view.show || keep.view.outlines || keep.facesShown) && (
        <ProtectOverlay
          drawMask={keep.keep.drawMask}
          version={keep.keep.liveVersion}
          faces={keep.keep.faces}
          painting={keep.brush}
          mode={keep.view.mode}
          brush={KEEP_BRUSH_SIZES[keep.view.size]}
          showTint={keep.brush || keep.view.show}
          showOutlines={keep.view.outlines || keep.facesShown}
          onPaint={keep.keep.paint}
          onStrokeEnd={keep.keep.endStroke}
          label={t("keep.surface")}
        />
      )}
      {lines.finding && lines.outline.slow && (
        <p className="vq-photo__working" role="status">
          {t("lines.finding")}
        </p>
      )}
      {settings.freehand && (
        <LassoView
          outline={settings.lasso}
          interactive={settings.step === "crop" && !settings.lasso}
          onOutline={(lasso) => setSettings((s) => ({ ...s, lasso }))}
        />
      )}
    </CropView>
  );
}
