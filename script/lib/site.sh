# Sourced by the suites that play the built site. A site given in
# TEMARIK_SITE is tested as it is: script/test, which has built it, runs
# several suites on it at once. Otherwise the site is built first.
if [ -z "${TEMARIK_SITE:-}" ]; then
    script/web
    export TEMARIK_SITE=$PWD/build-web/site
fi
