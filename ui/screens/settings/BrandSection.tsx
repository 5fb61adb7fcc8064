import { useEffect, useState } from "react";
import { Banner } from "../../shell/banners";
import { Button, Disclosure, Field } from "../../shell/components";
import { APP_NAME } from "../../shell/text";
import { BRAND_TERMS_COUNTER_FROM, BRAND_TERMS_LIMIT, type BrandKit } from "../../shell/settings";
import { BRAND_LOGO_MAX_BYTES, BrandLogoError, megabytes } from "../../seller";
import type { BrandLogoLoader } from "./brand-logo";
import type { SectionProps } from "./rows";

const SHORT_FIELD = 80;

export interface BrandSectionProps extends SectionProps {
  readonly logo: BrandLogoLoader;
  readonly warn: (event: string, fields: { kind: string }) => void;
}

/** The stored logo as a picture address; none without a logo or when its file cannot be read. */
function useLogoPreview(loader: BrandLogoLoader, logo: BrandKit["logo"]): string | null {
  const [url, setUrl] = useState<string | null>(null);
  useEffect(() => {
    if (!logo) return;
    let live = true;
    let made: string | null = null;
    loader.read().then(
      (bytes) => {
        if (!live || !bytes) return;
        made = URL.createObjectURL(new Blob([bytes as BlobPart], { type: logo.type || "image/png" }));
        setUrl(made);
      },
      () => undefined,
    );
    return () => {
      live = false;
      if (made) URL.revokeObjectURL(made);
      setUrl(null);
    };
  }, [loader, logo?.name, logo?.bytes]); // eslint-disable-line react-hooks/exhaustive-deps
  return url;
}

export function BrandSection({ settings, update, t, logo: loader, warn }: BrandSectionProps) {
  const brand = settings.brand;
  const [error, setError] = useState<string | null>(null);
  const [picking, setPicking] = useState(false);
  const preview = useLogoPreview(loader, brand.logo);
  const set = (patch: Partial<BrandKit>) => update((r) => ({ ...r, brand: { ...r.brand, ...patch } }));
  const max = megabytes(BRAND_LOGO_MAX_BYTES);

  const choose = async () => {
    if (picking) return;
    setPicking(true);
    setError(null);
    try {
      const chosen = await loader.choose();
      if (chosen) set({ logo: chosen });
    } catch (failure) {
      const kind = failure instanceof BrandLogoError ? failure.kind : "other";
      setError(
        failure instanceof BrandLogoError && failure.kind === "tooBig"
          ? t("brand.logo.error.tooBig", { size: megabytes(failure.bytes), max, appName: APP_NAME })
          : t("brand.logo.error.unreadable", { appName: APP_NAME }),
      );
      warn("brand.logo.rejected", { kind });
    } finally {
      setPicking(false);
    }
  };
  const remove = async () => {
    setError(null);
    await loader.remove().catch(() => undefined);
    set({ logo: null });
  };

  return (
    <div className="vq-settings__columns">
      <div className="vq-settings__column">
        <p className="vq-settings__note">{t("brand.caption")}</p>
        {error && (
          <Banner
            kind="danger"
            body={error}
            alert
            onDismiss={() => setError(null)}
            dismissLabel={t("a11y.dialogClose")}
          />
        )}
        <Field label={t("brand.businessName")} help={t("brand.businessName.help")}>
          {({ id, describedBy }) => (
            <input
              id={id}
              aria-describedby={describedBy}
              maxLength={SHORT_FIELD}
              value={brand.businessName}
              onChange={(e) => set({ businessName: e.target.value })}
            />
          )}
        </Field>
        <div className="vq-settings__logo">
          <span className="vq-settings__label">{t("brand.logo")}</span>
          {brand.logo && preview ? (
            <img className="vq-settings__logo-preview" src={preview} alt={t("brand.logo.preview")} />
          ) : (
            <span className="vq-settings__note">{t("brand.logo.none")}</span>
          )}
          <div className="vq-settings__buttons">
            <Button size="sm" disabled={picking} onClick={() => void choose()}>
              {t(brand.logo ? "brand.logo.replace" : "brand.logo.choose")}
            </Button>
            {brand.logo && (
              <Button size="sm" onClick={() => void remove()}>
                {t("brand.logo.remove")}
              </Button>
            )}
          </div>
          <p className="vq-settings__note">
            {brand.logo
              ? t("brand.logo.file", { name: brand.logo.name, size: megabytes(brand.logo.bytes) })
              : t("brand.logo.hint", { max })}
          </p>
        </div>
      </div>
      <div className="vq-settings__column">
        <Disclosure title={t("brand.studio")}>
          <p className="vq-settings__note">{t("brand.studio.intro")}</p>
          <div className="vq-settings__pair">
            <Field label={t("brand.patternNumber")}>
              {({ id }) => (
                <input
                  id={id}
                  maxLength={SHORT_FIELD}
                  placeholder={t("brand.patternNumber.placeholder")}
                  value={brand.patternNumber}
                  onChange={(e) => set({ patternNumber: e.target.value })}
                />
              )}
            </Field>
            <Field label={t("brand.version")}>
              {({ id }) => (
                <input
                  id={id}
                  maxLength={SHORT_FIELD}
                  placeholder={t("brand.version.placeholder")}
                  value={brand.version}
                  onChange={(e) => set({ version: e.target.value })}
                />
              )}
            </Field>
          </div>
          <Field label={t("brand.shop")} help={t("brand.shop.help")}>
            {({ id, describedBy }) => (
              <input
                id={id}
                aria-describedby={describedBy}
                maxLength={SHORT_FIELD}
                value={brand.shop}
                onChange={(e) => set({ shop: e.target.value })}
              />
            )}
          </Field>
          <Field label={t("brand.terms")} help={t("brand.terms.help", { appName: APP_NAME })}>
            {({ id, describedBy }) => (
              <textarea
                id={id}
                aria-describedby={describedBy}
                rows={3}
                maxLength={BRAND_TERMS_LIMIT}
                value={brand.terms}
                onChange={(e) => set({ terms: e.target.value })}
              />
            )}
          </Field>
          {brand.terms.length > BRAND_TERMS_COUNTER_FROM && (
            <p role="status" className="vq-settings__note">
              {t("brand.terms.count", { count: brand.terms.length, max: BRAND_TERMS_LIMIT })}
            </p>
          )}
        </Disclosure>
      </div>
    </div>
  );
}
