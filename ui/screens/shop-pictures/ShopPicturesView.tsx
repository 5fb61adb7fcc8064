import { useEffect, useMemo, useRef, useState, type PointerEvent as ReactPointerEvent } from "react";
import type { RgbaPicture } from "../../base/services/types";
import type { Pattern } from "../../document";
import type { PictureWatermark } from "../../print";
import type { LoadedPrintFonts } from "../../print/fonts/load";
import {
  BUILT_IN_SYMBOL_PATHS,
  hasStitches,
  movedPeekCenter,
  saveShopPictures,
  SHOP_BACKGROUNDS,
  SHOP_PICTURE_KINDS,
  ShopPictureClient,
  type SaveShopPicturesOptions,
  type ShopBackground,
  type ShopListing,
  type ShopListingData,
  type ShopPictureConfig,
  type ShopPictureKind,
  type ShopPicturePlan,
  type ShopWordingText,
} from "../../seller";
import {
  Button,
  PrimaryButton,
  SegmentedControl,
  Slider,
  Spinner,
  Switch,
  useTooltipAnchor,
} from "../../shell/components";
import { DialogFrame, type ToastInput } from "../../shell/overlays";
import type { Translate } from "../../shell/text";
import "./shop-pictures.css";

/** The brand as the dialog reads it when it opens and again when it saves. */
export interface ShopBrandSource {
  readonly businessName: string;
  readonly hasLogo: boolean;
  readonly watermarkOn: boolean;
  /** The decoded logo, null when there is none or it does not decode. */
  logo(): Promise<RgbaPicture | null>;
  /** The watermark as the brand kit holds it now, or null when it is off. */
  watermark(): Promise<PictureWatermark | null>;
}

export interface ShopPicturesViewProps {
  readonly source: Pattern | null;
  readonly defaultFolder?: string;
  readonly config: ShopPictureConfig;
  readonly jpegQuality: number;
  readonly brand: ShopBrandSource;
  readonly files: SaveShopPicturesOptions["files"];
  readonly reveal: ((path: string) => Promise<void>) | null;
  readonly showToast: (toast: ToastInput) => void;
  readonly log: {
    info(event: string, fields?: Readonly<Record<string, unknown>>): void;
    warn(event: string, fields?: Readonly<Record<string, unknown>>): void;
  };
  readonly t: Translate;
  readonly locale: string;
  readonly loadFonts: () => Promise<LoadedPrintFonts>;
  readonly createClient?: () => ShopPictureClient;
  readonly onClose: () => void;
  readonly openSettings: () => void;
}

type Loaded<T> = { readonly value: T } | "failed" | null;

/** The preview's longest side, in pixels. */
export const PREVIEW_MAX_SIDE = 720;
const PREVIEW_DELAY_MS = 30;
const STAGE_SPARE = 24;

/** A size scaled down for the preview: at most 720 on the longer side, each side at least 320. */
export function previewSize(width: number, height: number): { width: number; height: number } {
  const k = Math.min(1, PREVIEW_MAX_SIDE / Math.max(width, height));
  return { width: Math.max(320, Math.round(width * k)), height: Math.max(320, Math.round(height * k)) };
}

/**
 * The shop pictures dialog: the chosen pictures previewed one at a time,
 * their kinds, sizes and look, and Save, which writes them all into a
 * folder. Pictures are drawn and encoded in the shop pictures worker.
 */
export function ShopPicturesView(props: ShopPicturesViewProps) {
  const { t, config, source, log, brand } = props;
  const [kinds, setKinds] = useState<readonly ShopPictureKind[]>(config.pictures);
  const [sizeIds, setSizeIds] = useState<readonly string[]>(config.sizes.map((s) => s.id));
  const [background, setBackground] = useState<ShopBackground>("plain");
  const [showTitle, setShowTitle] = useState(true);
  const [previewLabel, setPreviewLabel] = useState(true);
  const [peekPercent, setPeekPercent] = useState(config.peek.default);
  const [peekCenter, setPeekCenter] = useState<{ col: number; row: number } | null>(null);
  const [format, setFormat] = useState<"jpeg" | "png">("jpeg");
  const [fonts, setFonts] = useState<Loaded<LoadedPrintFonts>>(null);
  const [marks, setMarks] = useState<Loaded<{ logo: RgbaPicture | null; watermark: PictureWatermark | null }>>(null);
  const [index, setIndex] = useState(0);
  const [progress, setProgress] = useState<{ done: number; total: number } | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [replace, setReplace] = useState<{ count: number; answer: (yes: boolean) => void } | null>(null);
  const [drawing, setDrawing] = useState(false);
  const [stageSize, setStageSize] = useState({ width: 0, height: 0 });
  const [shown, setShown] = useState<{ width: number; height: number } | null>(null);
  const canvas = useRef<HTMLCanvasElement>(null);
  const stage = useRef<HTMLElement>(null);
  const client = useRef<ShopPictureClient | null>(null);
  const drag = useRef<{ x: number; y: number } | null>(null);

  useEffect(() => {
    let live = true;
    props.loadFonts().then(
      (value) => live && setFonts({ value }),
      (failure: unknown) => {
        log.warn("shop.fonts.failed", { error: String(failure) });
        if (live) setFonts("failed");
      },
    );
    Promise.all([brand.logo(), brand.watermark()]).then(
      ([logo, watermark]) => live && setMarks({ value: { logo, watermark } }),
      () => live && setMarks({ value: { logo: null, watermark: null } }),
    );
    client.current = props.createClient ? props.createClient() : new ShopPictureClient();
    return () => {
      live = false;
      client.current?.dispose();
      client.current = null;
    };
    // Loaded once for the dialog's life.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  const list = useMemo((): ShopPicturePlan[] => {
    const sizes = config.sizes.filter((s) => sizeIds.includes(s.id));
    return SHOP_PICTURE_KINDS.filter((k) => kinds.includes(k)).flatMap((kind) => sizes.map((size) => ({ kind, size })));
  }, [config.sizes, kinds, sizeIds]);
  useEffect(() => setIndex(0), [kinds, sizeIds]);
  const current = list[Math.min(index, list.length - 1)] ?? null;

  const brandName = brand.businessName.trim();
  const hasBrand = brandName !== "" || brand.hasLogo;
  const empty = !source || !hasStitches(source);

  const wording = useMemo(
    (): ShopWordingText => ({
      digitalPreview: t("print.doc.previewCaption"),
      colorsHeading: t("shop.colors.heading"),
      colorsApproximate: t("shop.colors.approximate"),
      moreColors: t("shop.colors.more"),
      count: t("shop.colors.count"),
      unitSingular: source ? t(`noun.cell.${source.craft}`) : "",
      unitPlural: source ? t(`noun.cellsPlural.${source.craft}`) : "",
      locale: props.locale,
    }),
    [t, source, props.locale],
  );

  const listingData = useMemo((): ShopListingData | null => {
    if (!source || !fonts || fonts === "failed" || !marks || marks === "failed") return null;
    const { logo, watermark } = marks.value;
    const shopBrand = hasBrand ? { businessName: brandName, logo } : null;
    return {
      source,
      title: showTitle ? source.meta.title : "",
      fontBytes: fonts.value.bytes,
      brand: shopBrand,
      watermark: shopBrand ? watermark : null,
      symbols: BUILT_IN_SYMBOL_PATHS,
      wording,
    };
  }, [source, fonts, marks, hasBrand, brandName, showTitle, wording]);

  useEffect(() => {
    if (listingData) client.current?.setListing(listingData);
  }, [listingData]);

  const pictureOptions = useMemo(
    () => ({ background, showTitle, previewLabel, peekPercent, peekCenter, config }),
    [background, showTitle, previewLabel, peekPercent, peekCenter, config],
  );

  // The preview: drawn 30 ms after the last change; a newer change drops a pending one.
  useEffect(() => {
    if (!listingData || !current || empty) return;
    let live = true;
    const timer = setTimeout(() => {
      const size = { ...current.size, ...previewSize(current.size.width, current.size.height) };
      setDrawing(true);
      client.current
        ?.draw(current.kind, size, pictureOptions)
        .then(
          (drawn) => {
            const target = canvas.current;
            const context = target?.getContext("2d");
            if (!live || !target || !context) return;
            target.width = drawn.width;
            target.height = drawn.height;
            const data = drawn.picture.data as Uint8ClampedArray<ArrayBuffer>;
            context.putImageData(new ImageData(data, drawn.width, drawn.height), 0, 0);
            setShown({ width: drawn.width, height: drawn.height });
          },
          (failure: unknown) => {
            if (live) log.warn("shop.preview.failed", { error: String(failure) });
          },
        )
        .finally(() => live && setDrawing(false));
    }, PREVIEW_DELAY_MS);
    return () => {
      live = false;
      clearTimeout(timer);
    };
  }, [listingData, current, empty, pictureOptions, log]);

  useEffect(() => {
    const element = stage.current;
    if (!element || typeof ResizeObserver !== "function") return;
    const observer = new ResizeObserver(([entry]) =>
      setStageSize({ width: entry.contentRect.width, height: entry.contentRect.height }),
    );
    observer.observe(element);
    return () => observer.disconnect();
  }, []);

  const fit = shown
    ? Math.max(
        0.05,
        Math.min((stageSize.width - STAGE_SPARE) / shown.width, (stageSize.height - STAGE_SPARE) / shown.height),
      )
    : 1;
  const canvasStyle = shown
    ? { width: `${Math.floor(shown.width * fit)}px`, height: `${Math.floor(shown.height * fit)}px` }
    : undefined;

  const peekShare = Math.min(config.peek.max, Math.max(config.peek.min, peekPercent));
  const onPointerDown = (event: ReactPointerEvent<HTMLCanvasElement>) => {
    if (current?.kind !== "chart") return;
    event.currentTarget.setPointerCapture?.(event.pointerId);
    drag.current = { x: event.clientX, y: event.clientY };
  };
  const onPointerMove = (event: ReactPointerEvent<HTMLCanvasElement>) => {
    const from = drag.current;
    if (!from || !source) return;
    const box = event.currentTarget.getBoundingClientRect();
    if (!(box.width > 0 && box.height > 0)) return;
    drag.current = { x: event.clientX, y: event.clientY };
    const { cols, rows } = source.grid;
    setPeekCenter((center) =>
      movedPeekCenter(
        center ?? { col: cols / 2, row: rows / 2 },
        event.clientX - from.x,
        event.clientY - from.y,
        box,
        source.grid,
        peekShare,
      ),
    );
  };
  const endDrag = () => {
    drag.current = null;
  };

  const saving = progress !== null;
  const count = list.length;
  const canSave = listingData !== null && !empty && count > 0 && !saving;
  const saveTip = useTooltipAnchor({ label: empty ? t("shop.empty") : "" });

  const save = async () => {
    if (!canSave || !source || !fonts || fonts === "failed" || !listingData) return;
    setError(null);
    setProgress({ done: 0, total: count });
    const started = performance.now();
    try {
      const watermark = listingData.brand ? await brand.watermark() : null;
      const data = { ...listingData, watermark };
      client.current?.setListing(data);
      const listing: ShopListing = {
        ...data,
        fonts: fonts.value.fonts,
        wording: { ...wording, formatNumber: (n) => n.toLocaleString(props.locale) },
      };
      const encode = { format, quality: props.jpegQuality, cap: config.jpegMaxBytes };
      const result = await saveShopPictures(listing, list, {
        files: props.files,
        folderTitle: t("shop.pickFolder"),
        ...(props.defaultFolder ? { defaultFolder: props.defaultFolder } : {}),
        format,
        quality: props.jpegQuality,
        jpegMaxBytes: config.jpegMaxBytes,
        background,
        pictureOptions,
        confirmReplace: (n) =>
          new Promise((resolve) =>
            setReplace({
              count: n,
              answer: (yes) => {
                setReplace(null);
                resolve(yes);
              },
            }),
          ),
        onProgress: (done, total) => setProgress({ done, total }),
        make: (plan) => client.current!.make(plan, pictureOptions, encode),
      });
      if (!result) return;
      // "Saved 9 pictures" ends no sentence of its own: the note after it needs the stop.
      const lowered = result.lowered
        ? `. ${t("shop.done.lowered", { count: result.lowered, kb: Math.round(config.jpegMaxBytes / 1024) })}`
        : "";
      const { reveal } = props;
      props.showToast({
        message: `${t("shop.done", { count: result.count })}${lowered}`,
        kind: "success",
        ...(reveal
          ? { action: { label: t("shop.showInFolder"), run: () => void reveal(result.folder).catch(() => undefined) } }
          : {}),
      });
      log.info("shop.saved", {
        count: result.count,
        format,
        lowered: result.lowered,
        downscaled: result.downscaled,
        // files the worker could not encode and this thread did
        encodedHere: client.current?.encodedHere ?? 0,
        ms: Math.round(performance.now() - started),
      });
    } catch (failure) {
      log.warn("shop.save.failed", { error: String((failure as { message?: unknown })?.message ?? failure) });
      setError(t("print.error.save"));
    } finally {
      setReplace(null);
      setProgress(null);
    }
  };

  const toggle = <V extends string>(list: readonly V[], value: V, on: boolean, order: readonly V[]) =>
    order.filter((v) => (v === value ? on : list.includes(v)));

  const sizeLabel = (id: string, width: number, height: number) =>
    t(`shop.size.${id}`) !== `shop.size.${id}` ? t(`shop.size.${id}`) : t("shop.size.dims", { width, height });
  const kindLabel = (kind: ShopPictureKind) => t(`shop.picture.${kind}`);

  const stageContent =
    fonts === "failed" ? (
      <p role="alert">{t("print.error.fonts")}</p>
    ) : empty ? (
      <p className="vq-shop__empty">{t("shop.empty")}</p>
    ) : count === 0 ? (
      <p className="vq-shop__empty">{t("shop.nothingChosen")}</p>
    ) : (
      <>
        <canvas
          ref={canvas}
          className={current?.kind === "chart" ? "vq-shop__canvas vq-shop__canvas--drag" : "vq-shop__canvas"}
          style={canvasStyle}
          role="img"
          aria-label={
            current
              ? t("shop.previewOf", {
                  picture: kindLabel(current.kind),
                  size: sizeLabel(current.size.id, current.size.width, current.size.height),
                })
              : undefined
          }
          hidden={!shown}
          onPointerDown={onPointerDown}
          onPointerMove={onPointerMove}
          onPointerUp={endDrag}
          onPointerCancel={endDrag}
        />
        {drawing || !listingData || !shown ? (
          <p className="vq-shop__status" role="status">
            <Spinner /> {t("print.status.preparing")}
          </p>
        ) : null}
      </>
    );

  const footer = (
    <>
      <span className="vq-shop__summary" role="status" aria-live="polite">
        {progress ? (
          <>
            <Spinner /> {t("shop.saving", { done: progress.done, total: progress.total })}
          </>
        ) : (
          t("shop.summary", { count })
        )}
      </span>
      <Button onClick={props.onClose}>{t("shop.close")}</Button>
      <span {...(empty ? saveTip : {})}>
        <PrimaryButton icon="folder-down" disabled={!canSave} onClick={() => void save()}>
          {t("shop.save", { count })}
        </PrimaryButton>
      </span>
    </>
  );

  return (
    <DialogFrame
      title={t("shop.title")}
      size="xl"
      fill
      body="fit"
      onClose={props.onClose}
      closeLabel={t("a11y.dialogClose")}
      footer={footer}
      className="vq-shop"
      toastDock
    >
      <div className="vq-shop__body">
        <div className="vq-shop__preview">
          <section className="vq-shop__stage" ref={stage} aria-label={t("shop.preview")}>
            {stageContent}
          </section>
          {current && !empty ? (
            <div className="vq-shop__pager">
              <Button size="sm" icon="chevron-left" disabled={index <= 0} onClick={() => setIndex(index - 1)}>
                {t("shop.prev")}
              </Button>
              <span className="vq-shop__pager-text">
                {t("shop.pager", {
                  picture: kindLabel(current.kind),
                  size: sizeLabel(current.size.id, current.size.width, current.size.height),
                  width: current.size.width,
                  height: current.size.height,
                  n: Math.min(index, count - 1) + 1,
                  total: count,
                })}
              </span>
              <Button size="sm" icon="chevron-right" disabled={index >= count - 1} onClick={() => setIndex(index + 1)}>
                {t("shop.next")}
              </Button>
            </div>
          ) : null}
          {current?.kind === "chart" && !empty ? <p className="vq-shop__note">{t("shop.peek.hint")}</p> : null}
        </div>
        <div className="vq-shop__options">
          {error ? (
            <div className="vq-shop__notice vq-shop__notice--error" role="alert">
              <p>{error}</p>
              <Button size="sm" onClick={() => setError(null)}>
                {t("print.error.dismiss")}
              </Button>
            </div>
          ) : null}
          {replace ? (
            <div
              className="vq-shop__notice vq-shop__notice--warning"
              role="alertdialog"
              aria-label={t("shop.replace", { count: replace.count })}
            >
              <p>{t("shop.replace", { count: replace.count })}</p>
              <div className="vq-shop__row">
                <Button size="sm" variant="destructive" onClick={() => replace.answer(true)}>
                  {t("shop.replace.yes")}
                </Button>
                <Button size="sm" onClick={() => replace.answer(false)}>
                  {t("shop.replace.no")}
                </Button>
              </div>
            </div>
          ) : null}
          <fieldset className="vq-shop__group" disabled={saving}>
            <legend>{t("shop.group.pictures")}</legend>
            {SHOP_PICTURE_KINDS.map((kind) => (
              <Switch
                key={kind}
                label={kindLabel(kind)}
                description={t(
                  kind === "chart" && !(hasBrand && brand.watermarkOn)
                    ? "shop.picture.chart.descUnmarked"
                    : `shop.picture.${kind}.desc`,
                )}
                checked={kinds.includes(kind)}
                onChange={(on) => setKinds(toggle(kinds, kind, on, SHOP_PICTURE_KINDS))}
              />
            ))}
          </fieldset>
          <fieldset className="vq-shop__group" disabled={saving}>
            <legend>{t("shop.group.sizes")}</legend>
            {config.sizes.map((s) => (
              <div className="vq-shop__size" key={s.id}>
                <Switch
                  label={sizeLabel(s.id, s.width, s.height)}
                  checked={sizeIds.includes(s.id)}
                  onChange={(on) =>
                    setSizeIds(
                      toggle(
                        sizeIds,
                        s.id,
                        on,
                        config.sizes.map((c) => c.id),
                      ),
                    )
                  }
                />
                <span className="vq-shop__dims">{t("shop.size.dims", { width: s.width, height: s.height })}</span>
              </div>
            ))}
          </fieldset>
          <fieldset className="vq-shop__group" disabled={saving}>
            <legend>{t("shop.group.look")}</legend>
            <div className="vq-shop__field">
              <span className="vq-shop__label" aria-hidden="true">
                {t("shop.background")}
              </span>
              <SegmentedControl
                label={t("shop.background")}
                value={background}
                options={SHOP_BACKGROUNDS.map((value) => ({ value, label: t(`shop.background.${value}`) }))}
                onChange={setBackground}
              />
            </div>
            <Switch label={t("shop.titleOnCover")} checked={showTitle} onChange={setShowTitle} />
            {showTitle && source && !source.meta.title.trim() ? (
              <p className="vq-shop__note">{t("shop.noTitle")}</p>
            ) : null}
            <Switch label={t("shop.previewLabel")} checked={previewLabel} onChange={setPreviewLabel} />
            {kinds.includes("chart") ? (
              <span className="vq-shop__label vq-shop__label--value" aria-hidden="true">
                {t("shop.peek")}
                <span>{t("shop.peek.value", { percent: peekPercent })}</span>
              </span>
            ) : null}
            {kinds.includes("chart") ? (
              <Slider
                label={t("shop.peek")}
                min={config.peek.min}
                max={config.peek.max}
                value={peekPercent}
                valueText={t("shop.peek.value", { percent: peekPercent })}
                onChange={setPeekPercent}
              />
            ) : null}
            <div className="vq-shop__field">
              <span className="vq-shop__label" aria-hidden="true">
                {t("shop.format")}
              </span>
              <SegmentedControl
                label={t("shop.format")}
                value={format}
                options={(["jpeg", "png"] as const).map((value) => ({ value, label: t(`print.picture.${value}`) }))}
                onChange={setFormat}
              />
            </div>
          </fieldset>
          <fieldset className="vq-shop__group">
            <legend>{t("shop.group.brand")}</legend>
            <p className="vq-shop__note">
              {hasBrand ? t(brand.watermarkOn ? "shop.brand.marked" : "shop.brand.cornerOnly") : t("shop.brand.empty")}
            </p>
            <Button
              size="sm"
              disabled={saving}
              onClick={() => {
                props.onClose();
                props.openSettings();
              }}
            >
              {t("shop.brand.open")}
            </Button>
          </fieldset>
        </div>
      </div>
    </DialogFrame>
  );
}
