import numpy as np
import pytest
import scipy.signal as signal

from _Math import DspFilters
from fresh_interpreter import run_checked

DESIGNS = [
    DspFilters.ButterworthLowPassOrder1,
    DspFilters.ButterworthLowPassOrder2,
    DspFilters.ButterworthLowPassOrder3,
    DspFilters.ButterworthLowPassOrder4,
    DspFilters.ButterworthLowPassOrder5,
]
ORDERS = [1, 2, 3, 4, 5]


def configured(design, sample_rate=1000.0, cutoff=100.0, order=None):
    f = design()
    f.setParams(f.getDefaultParams())
    f.setParamById(0, sample_rate)
    if order is not None:
        f.setParamById(1, order)
    f.setParamById(2, cutoff)
    return f


def noise(rows, cols, seed=1):
    return np.random.default_rng(seed).standard_normal((rows, cols))


# --- the enumeration, the records and the descriptions ----------------------------------


def test_param_id_members():
    members = {name: int(v) for name, v in DspFilters.ParamId.__members__.items()}
    assert list(members) == [
        "idSampleRate", "idFrequency", "idQ", "idBandwidth", "idBandwidthHz", "idGain", "idSlope",
        "idOrder", "idRippleDb", "idStopDb", "idRolloff", "idPoleRho", "idPoleTheta", "idZeroRho",
        "idZeroTheta", "idPoleReal", "idZeroReal",
    ]
    assert list(members.values()) == list(range(17))
    assert DspFilters.ParamId.idOrder == 7
    assert not hasattr(DspFilters, "idQ")


def test_registration_order():
    names = [n for n in vars(DspFilters) if not n.startswith("__")]
    assert names == ["ParamId", "ParamInfo", "Params", "Filter"] + [d.__name__ for d in DESIGNS]


@pytest.mark.parametrize("order, design", zip(ORDERS, DESIGNS))
def test_design_class_surface(order, design):
    assert design.__doc__ == "\n" + " " * 27 + f"Butterworth Low Pass Order {order}\n" + " " * 27
    f = design()
    assert isinstance(f, DspFilters.Filter)
    assert f.getNumChannels() == 12
    assert f.getNumParams() == 3
    # Unset until the caller sets it.
    assert [f.getParamById(i) for i in range(8)] == [0.0] * 8
    infos = [f.getParamInfo(i) for i in range(3)]
    assert [i.getName() for i in infos] == ["Sample Rate", "Order", "Cutoff Frequency"]
    assert [i.getLabel() for i in infos] == ["Fs", "Order", "Fc"]
    f.setParams(f.getDefaultParams())
    assert [f.getParamById(i) for i in range(8)] == [1000.0, order, 100.0, 0, 0, 0, 0, 0]


@pytest.mark.parametrize("position", [-1, 3, 8, 1000])
def test_param_info_for_undescribed_position(position):
    with pytest.raises(RuntimeError, match="^invalid usage of ParamInfo$"):
        DspFilters.ButterworthLowPassOrder2().getParamInfo(position)


def test_constructors_that_must_fail():
    with pytest.raises(RuntimeError, match="^invalid usage of ParamInfo$"):
        DspFilters.ParamInfo()
    with pytest.raises(TypeError):
        DspFilters.Filter()


def test_params_records_are_copies():
    f = configured(DspFilters.ButterworthLowPassOrder3)
    f.setParamById(5, 2.5)
    copy = f.getParams()
    f.setParams(DspFilters.Params())
    assert [f.getParamById(i) for i in range(8)] == [0.0] * 8
    f.setParams(copy)
    assert [f.getParamById(i) for i in range(8)] == [1000.0, 3.0, 100.0, 0, 0, 2.5, 0, 0]
    copy.clear()
    assert f.getParamById(0) == 1000.0
    f.setParams(copy)
    assert f.getParamById(5) == 0.0


def test_set_param_by_id_takes_a_position():
    f = configured(DspFilters.ButterworthLowPassOrder5)
    f.setParamById(DspFilters.ParamId.idFrequency, 2)
    assert f.getParamById(1) == 2.0
    assert f.getParamById(2) == 100.0
    assert f.getParamById(DspFilters.ParamId.idFrequency) == 2.0
    with pytest.raises(TypeError):
        f.getParamById(2**31)


@pytest.mark.parametrize("position", [-1, 8, 2**31 - 1])
def test_position_outside_the_record(position):
    f = configured(DspFilters.ButterworthLowPassOrder2)
    with pytest.raises(IndexError):
        f.getParamById(position)
    with pytest.raises(IndexError):
        f.setParamById(position, 1.0)


def test_none_as_object_of_every_method():
    # A subprocess, so that a crash shows as a failure and not as a dead test run.
    code = """
import numpy as np
from _Math import DspFilters as D
calls = [
    (D.ParamInfo.getLabel, ()), (D.ParamInfo.getName, ()), (D.Params.clear, ()),
    (D.Filter.setParams, (D.Params(),)), (D.Filter.setParamById, (0, 1.0)),
    (D.Filter.getParams, ()), (D.Filter.getDefaultParams, ()), (D.Filter.getParamById, (0,)),
    (D.Filter.getParamInfo, (0,)), (D.Filter.getNumParams, ()), (D.Filter.getNumChannels, ()),
    (D.Filter.reset, ()), (D.Filter.process, (1, np.zeros((2, 1)))),
]
for method, args in calls:
    try:
        method(None, *args)
    except TypeError:
        continue
    raise SystemExit(f"{method.__name__} accepted None")
f = D.ButterworthLowPassOrder1()
try:
    f.setParams(None)
except TypeError:
    print("ok")
"""
    out = run_checked(code)
    assert out.stdout.strip() == "ok"


# Each call has one object made by __new__ alone (`new`), whose constructor never ran, and the
# name of its class: the refusal must name the object that was refused.
UNCONSTRUCTED_CALLS = [
    ("new(D.ParamInfo).getLabel()", "ParamInfo"),
    ("D.ParamInfo.getName(new(D.ParamInfo))", "ParamInfo"),
    ("new(D.Params).clear()", "Params"),
    ("new(D.ButterworthLowPassOrder1).reset()", "ButterworthLowPassOrder1"),
    ("new(D.ButterworthLowPassOrder2).getParams()", "ButterworthLowPassOrder2"),
    ("new(D.ButterworthLowPassOrder3).setParamById(0, 1.0)", "ButterworthLowPassOrder3"),
    ("D.Filter.getNumChannels(new(D.ButterworthLowPassOrder5))", "ButterworthLowPassOrder5"),
    ("new(D.ButterworthLowPassOrder4).process(1, np.zeros((2, 1)))", "ButterworthLowPassOrder4"),
    ("D.ButterworthLowPassOrder1().setParams(new(D.Params))", "Params"),
]


@pytest.mark.parametrize("call, refused", UNCONSTRUCTED_CALLS, ids=[c for c, _ in UNCONSTRUCTED_CALLS])
def test_object_whose_constructor_never_ran_is_refused(call, refused):
    # One subprocess per call: running on the never-built object may bring the interpreter down.
    code = f"""
import numpy as np
from _Math import DspFilters as D
def new(cls):
    return cls.__new__(cls)
try:
    {call}
except RuntimeError as error:
    print(error)
else:
    raise SystemExit("accepted")
"""
    out = run_checked(code)
    assert out.stdout.strip() == f"_Math.DspFilters.{refused} object was never initialised: its __init__ did not run"


# --- the filtering ----------------------------------------------------------------------


@pytest.mark.parametrize("order, design", zip(ORDERS, DESIGNS))
@pytest.mark.parametrize("ratio", [0.02, 0.1, 0.3, 0.45])
def test_magnitude_response_against_closed_form(order, design, ratio):
    # The impulse response has decayed below rounding long before n samples, so its DFT is
    # the frequency response at the n bins.
    fs, n = 1000.0, 1 << 14
    fc = ratio * fs
    f = configured(design, fs, fc)
    impulse = np.zeros(n)
    impulse[0] = 1.0
    h = f.process(n, impulse)
    assert np.all(np.abs(h[-100:]) < 1e-15)
    freqs = np.fft.rfftfreq(n, 1.0 / fs)
    magnitude = np.abs(np.fft.rfft(h))
    expected = 1.0 / np.sqrt(1.0 + (np.tan(np.pi * freqs / fs) / np.tan(np.pi * fc / fs)) ** (2 * order))
    np.testing.assert_allclose(magnitude, expected, rtol=0, atol=1e-12)


# (class order, order parameter): a class takes every order up to its own.
SCIPY_CASES = [(n, n) for n in ORDERS] + [(5, 2), (4, 1), (3, 2)]


@pytest.mark.parametrize("class_order, order", SCIPY_CASES)
@pytest.mark.parametrize("fs, fc", [(1000.0, 100.0), (48000.0, 300.0), (2.0, 0.7)])
def test_against_scipy_channel_by_channel(class_order, order, fs, fc):
    f = configured(DESIGNS[class_order - 1], fs, fc, order=order)
    data = noise(3000, 12)
    out = f.process(3000, data)
    sos = signal.butter(order, fc, fs=fs, output="sos")
    for c in range(12):
        np.testing.assert_allclose(out[:, c], signal.sosfilt(sos, data[:, c]), rtol=0, atol=1e-10)


@pytest.mark.parametrize("design", DESIGNS)
def test_state_carries_across_calls_and_reset_clears_it(design):
    data = noise(1001, 12)
    whole = configured(design, cutoff=40.0).process(1001, data)

    f = configured(design, cutoff=40.0)
    first = f.process(500, data)
    second = f.process(501, data[500:])
    np.testing.assert_array_equal(np.vstack([first[:500], second]), whole)

    f.reset()
    np.testing.assert_array_equal(f.process(1001, data), whole)


def test_channels_are_independent_and_unlisted_channels_keep_their_state():
    data = noise(400, 12)
    f = configured(DspFilters.ButterworthLowPassOrder4)
    f.process(200, data[:, 5:6] * 7.0)  # only channel 0 moves
    out = f.process(200, data[200:])
    fresh = configured(DspFilters.ButterworthLowPassOrder4).process(200, data[200:])
    np.testing.assert_array_equal(out[:, 1:], fresh[:, 1:])
    assert not np.array_equal(out[:, 0], fresh[:, 0])


@pytest.mark.parametrize("columns", range(1, 13))
def test_any_number_of_columns_up_to_twelve(columns):
    data = noise(300, 12)
    full = configured(DspFilters.ButterworthLowPassOrder5).process(300, data)
    f = configured(DspFilters.ButterworthLowPassOrder5)
    first = f.process(150, data[:150, :columns])
    second = f.process(150, data[150:, :columns])
    np.testing.assert_array_equal(np.vstack([first, second]), full[:, :columns])


def test_process_returns_a_new_array_of_the_same_shape():
    f = configured(DspFilters.ButterworthLowPassOrder2)
    data = noise(50, 3)
    keep = data.copy()
    out = f.process(30, data)
    np.testing.assert_array_equal(data, keep)
    assert out.shape == (50, 3) and out.dtype == np.float64
    np.testing.assert_array_equal(out[30:], data[30:])
    assert not np.array_equal(out[:30], data[:30])

    one = data[:, 0].copy()
    out1 = configured(DspFilters.ButterworthLowPassOrder2).process(50, one)
    assert out1.shape == (50,)
    np.testing.assert_array_equal(one, data[:, 0])
    np.testing.assert_array_equal(out1, configured(DspFilters.ButterworthLowPassOrder2).process(50, data)[:, 0])

    # A C-ordered integer array is converted like any other.
    ints = np.arange(24).reshape(8, 3)
    np.testing.assert_array_equal(
        configured(DspFilters.ButterworthLowPassOrder2).process(8, ints),
        configured(DspFilters.ButterworthLowPassOrder2).process(8, ints.astype(float)),
    )


def unaligned(values):
    """The values in an array whose data does not start on an 8-byte boundary."""
    raw = np.zeros(values.size * 8 + 1, dtype=np.uint8)
    out = raw[1:].view(values.dtype).reshape(values.shape)
    out[...] = values
    assert not out.flags.aligned
    return out


def read_only(values):
    values = values.copy()
    values.flags.writeable = False
    return values


LAYOUTS = {
    "C order": lambda a: a,
    "F order": np.asfortranarray,
    "rows and columns skipped": lambda a: np.repeat(np.repeat(a, 3, axis=0), 2, axis=1)[::3, ::2],
    "reversed": lambda a: a[::-1, ::-1].copy()[::-1, ::-1],
    "unaligned": unaligned,
    "big-endian": lambda a: a.astype(">f8"),
    "read-only": read_only,
    "float32": lambda a: a.astype(np.float32),
    "list": lambda a: a.tolist(),
}


@pytest.mark.parametrize("layout", LAYOUTS.values(), ids=LAYOUTS.keys())
@pytest.mark.parametrize("shape, count", [((40, 12), 40), ((40, 5), 25), ((1, 12), 1), ((40, 1), 0)])
def test_any_layout_filters_alike(layout, shape, count):
    data = noise(*shape).astype(np.float32).astype(float)  # exact in every dtype above
    given = layout(data)
    expected = configured(DspFilters.ButterworthLowPassOrder3).process(count, data)
    out = configured(DspFilters.ButterworthLowPassOrder3).process(count, given)
    np.testing.assert_array_equal(out, expected)
    assert out.flags.f_contiguous and out.flags.writeable and out.dtype == np.float64
    np.testing.assert_array_equal(given, layout(data))  # never written


def test_one_dimensional_views_and_broadcasts():
    data = noise(60, 1)[:, 0]
    expected = configured(DspFilters.ButterworthLowPassOrder2).process(60, data)
    for view in (np.repeat(data, 4)[::4], data[::-1].copy()[::-1]):
        out = configured(DspFilters.ButterworthLowPassOrder2).process(60, view)
        assert out.shape == (60,)
        np.testing.assert_array_equal(out, expected)
    # A zero stride: every row of a broadcast reads the same samples.
    row = noise(1, 12)
    broadcast = np.broadcast_to(row, (30, 12))
    np.testing.assert_array_equal(
        configured(DspFilters.ButterworthLowPassOrder2).process(30, broadcast),
        configured(DspFilters.ButterworthLowPassOrder2).process(30, np.repeat(row, 30, axis=0)),
    )


@pytest.mark.parametrize("count", [0, -1, -(2**31)])
def test_count_below_one_changes_nothing(count):
    data = noise(20, 12)
    for f in (configured(DspFilters.ButterworthLowPassOrder3), DspFilters.ButterworthLowPassOrder3()):
        out = f.process(count, data)  # the second filter has no valid design: not looked at
        np.testing.assert_array_equal(out, data)
    f = configured(DspFilters.ButterworthLowPassOrder3)
    f.process(count, data)
    np.testing.assert_array_equal(
        f.process(20, data), configured(DspFilters.ButterworthLowPassOrder3).process(20, data)
    )


@pytest.mark.parametrize(
    "count, shape",
    [(11, (10, 2)), (1, (0, 1)), (5, (10, 13)), (0, (10, 13))],
)
def test_shape_limits(count, shape):
    f = configured(DspFilters.ButterworthLowPassOrder1)
    with pytest.raises(ValueError):
        f.process(count, np.zeros(shape))


@pytest.mark.parametrize(
    "position, value",
    [
        (0, 0.0), (0, -1000.0), (0, float("nan")), (0, float("inf")),
        (1, 0.0), (1, 4.0), (1, 2.5), (1, float("nan")),
        (2, 0.0), (2, -5.0), (2, 500.0), (2, 800.0), (2, float("nan")),
    ],
)
def test_record_without_valid_design_is_refused_by_process(position, value):
    f = configured(DspFilters.ButterworthLowPassOrder3)
    f.setParamById(position, value)  # accepted as given
    assert f.getParamById(position) == value or np.isnan(value)
    data = noise(10, 2)
    with pytest.raises(ValueError, match="^the filter's parameters are not valid"):
        f.process(10, data)
    # Setting a valid value again is enough; the refused call left the state untouched.
    f.setParams(f.getDefaultParams())
    np.testing.assert_array_equal(
        f.process(10, data), configured(DspFilters.ButterworthLowPassOrder3).process(10, data)
    )


def test_unset_record_is_refused_by_process():
    with pytest.raises(ValueError, match="not valid"):
        DspFilters.ButterworthLowPassOrder2().process(1, np.zeros(3))


def test_identifier_from_any_unsigned_integer_keeps_its_value():
    # Apart: a value no enumerator spans would be undefined behaviour, which a checked build
    # stops at.
    code = """
from _Math import DspFilters as D
print([int(D.ParamId(v)) for v in (16, 17, 100000, 2 ** 31, 2 ** 32 - 1)])
for v in (-1, 2 ** 32):
    try:
        D.ParamId(v)
    except TypeError:
        pass
    else:
        raise SystemExit(f"ParamId({v}) accepted")
"""
    out = run_checked(code)
    assert out.stdout.strip() == str([16, 17, 100000, 2 ** 31, 2 ** 32 - 1])
